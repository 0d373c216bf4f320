/*
 * Builds the record as CSV text in memory, then writes it to disk through a temporary file. Text
 * reads the counts from the store it is given, day by day and then in total, and adds the missed
 * questions; its lines go through Row, which passes each cell through Field. Write calls Text
 * itself, so a caller needs only a path, for which FileName supplies the last part.
 */
#include "screens/RecordReport.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "core/PrefsKeys.h"
#include "engine/PlayerPrefs.h"
#include "play/MissBook.h"
#include "quiz/QuestionBank.h"
#include "quiz/QuizMakerChemicalQuiz.h"
#include "text/LocalizeManager.h"

namespace zolvani {

namespace {

// Separate from RecordManager::DAYS, so a change to one must be made in the other for screen and
// file to cover the same days.
constexpr int DAYS = 31;
constexpr int ALL_MISSES = 100000;  // every word still to practise, not the record screen's ten

std::string Row(std::initializer_list<std::string> fields) {
  std::string row;
  for (const std::string& f : fields) {
    if (!row.empty()) row += ',';
    row += RecordReport::Field(f);
  }
  return row + "\r\n";
}

std::string DashedDate(const std::string& d) {
  return d.size() == 8 ? d.substr(0, 4) + "-" + d.substr(4, 2) + "-" + d.substr(6, 2) : d;
}

// Letters, digits, '-' and '_' of the bank's file name stem, so the name is a plain file name.
std::string BankPart() {
  const std::string& name = QuestionBank::Name();
  if (name.empty()) return "";
  std::string out;
  for (char c : std::filesystem::path(name).stem().string()) {
    const bool plain =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    // Works byte by byte: "class 3b.csv" gives "-class_3b", and a character of several bytes gives
    // several underscores.
    out += plain ? c : '_';
    if (out.size() == 40) break;
  }
  return "-" + (out.empty() ? std::string("bank") : out);
}

}  // namespace

std::string RecordReport::Field(const std::string& text) {
  std::string t = text;
  // A class bank is outside text: a cell starting like a formula would run as one in a spreadsheet.
  if (!t.empty() && (t[0] == '=' || t[0] == '+' || t[0] == '-' || t[0] == '@')) t.insert(0, "'");
  // Tested after the apostrophe is added, so that it ends up inside the quotes: =SUM(A1,B1)
  // becomes "'=SUM(A1,B1)".
  if (t.find_first_of(",\"\r\n") == std::string::npos) return t;
  std::string quoted = "\"";
  for (char c : t) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

std::string RecordReport::FileName() {
  return "zolvani-record-" + PrefsKeys::DateText(PrefsKeys::LocalToday()) + BankPart() + ".csv";
}

std::string RecordReport::Text(const engine::PlayerPrefs& prefs) {
  std::string out = "\xEF\xBB\xBF";
  const std::string bank =
      QuestionBank::Name().empty() ? LocalizeManager::GetText("reportShippedBank") : QuestionBank::Name();
  out += Row({LocalizeManager::GetText("reportTitle"), bank});
  const std::string sum = LocalizeManager::GetText("totalSumLabel");
  out += Row({LocalizeManager::GetText("reportDate"), LocalizeManager::GetElement2Name(),
              LocalizeManager::GetFormula2Name(), LocalizeManager::GetName2Element(),
              LocalizeManager::GetName2Formula(), sum});
  // Takes a function from question type to store key, so days and totals share one path. Slots 0
  // to 3 hold types 1 to 4 and slot 4 their sum: counts 3, 0, 2, 1 give a last field of 6. The sum
  // is 64 bits wide, so four large ints cannot overflow it.
  auto counts = [&prefs](auto key) {
    long long total = 0;
    std::string fields[5];
    for (int type = 1; type <= 4; ++type) {
      const int n = prefs.GetInt(key(type), 0);
      fields[type - 1] = std::to_string(n);
      total += n;
    }
    fields[4] = std::to_string(total);
    return std::to_array(fields);
  };
  // Oldest day first: k runs from 30 down to 0, which is today.
  for (int k = DAYS - 1; k >= 0; --k) {
    const std::tm day = PrefsKeys::LocalDaysAgo(k);
    const auto c = counts([&day](int type) { return PrefsKeys::Daily(type, day); });
    out += Row({DashedDate(PrefsKeys::DateText(day)), c[0], c[1], c[2], c[3], c[4]});
  }
  const auto t = counts([](int type) { return PrefsKeys::Total(type); });
  out += Row({LocalizeManager::GetText("reportTotal"), t[0], t[1], t[2], t[3], t[4]});
  out += "\r\n";
  out += Row({LocalizeManager::GetText("practiseLabel"), LocalizeManager::GetText("reportAnswer"),
              LocalizeManager::GetText("reportType"), LocalizeManager::GetText("reportTimesMissed")});
  for (const MissBook::Entry& e : MissBook::ToPractise(prefs, ALL_MISSES)) {
    out += Row(
        {e.question, e.answer, QuizMakerChemicalQuiz::TitleOf(e.quizType), std::to_string(e.timesMissed)});
  }
  return out;
}

bool RecordReport::Write(const std::string& path, const engine::PlayerPrefs& prefs, std::string& error) {
  const std::string text = Text(prefs);
  // Beside the target, so the rename stays within one folder and replaces an earlier report in one
  // step.
  const std::string temp = path + ".part";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing flushes the buffer, so a write that fails only then, as on a full disk, is still
    // caught by the test below.
    out.close();
    if (!out) {
      error = "cannot write " + temp;
      std::error_code ec;
      std::filesystem::remove(temp, ec);
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    // The message is built before the removal, which reuses ec and would overwrite the reason.
    error = "cannot write " + path + ": " + ec.message();
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

}  // namespace zolvani
