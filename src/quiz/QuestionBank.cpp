#include "quiz/QuestionBank.h"

#include <filesystem>
#include <ostream>
#include <set>
#include <sstream>

#include "core/PrefsKeys.h"
#include "engine/Engine.h"
#include "quiz/BankCheck.h"
#include "quiz/QuizMakerChemicalQuiz.h"

namespace zolvani {

namespace {

struct InUse {
  std::string name;  // "" : the shipped bank
  std::string text;
};

InUse& Current() {
  static InUse current;
  return current;
}

// Letters, digits, '-' and '_' of the file's stem: the store keeps the bank's counts under this.
std::string KeyName(const std::filesystem::path& path) {
  std::string out;
  for (char c : path.stem().string()) {
    bool plain =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    out += plain ? c : '_';
    if (out.size() == 40) break;
  }
  return out.empty() ? "bank" : out;
}

}  // namespace

bool QuestionBank::UseFile(const std::string& path, std::ostream& why) {
  std::ostringstream report;
  BankCheckOptions rules;
  rules.maxReports = 5;  // the start of the game is no place for a long list
  if (CheckBank(path, report, rules) != 0) {
    why << report.str();
    return false;
  }
  std::string text, unread;
  if (ReadBankFile(path, text, unread) != BankRead::OK) {
    why << path << ": " << unread << "\n";
    return false;
  }
  Current() = {std::filesystem::path(path).filename().string(), std::move(text)};
  PrefsKeys::SetBankPrefix("bank_" + KeyName(path) + "/");
  return true;
}

void QuestionBank::UseShipped() {
  Current() = {};
  PrefsKeys::SetBankPrefix("");
}

std::optional<std::string> QuestionBank::Text() {
  if (!Current().name.empty()) return Current().text;
  auto& eng = engine::Engine::Get();
  auto file = eng.GetResources().Find(SHIPPED, {".txt"});
  if (!file) return std::nullopt;
  std::string text, why;
  if (ReadBankFile(*file, text, why) == BankRead::OK) return text;
  // Every quiz maker reads the bank: the line is said once per file.
  static std::set<std::string> said;
  if (said.insert(*file).second) eng.GetDevice().LogError(*file + ": " + why + "; no questions to ask");
  return std::nullopt;
}

const std::string& QuestionBank::Name() {
  return Current().name;
}

std::vector<QuestionBank::Entry> QuestionBank::EntriesOf(const std::string& text) {
  std::vector<Entry> entries;
  int number = 0;
  for (const std::string& line : QuizMakerChemicalQuiz::SplitLines(text)) {
    ++number;
    const auto f = QuizMakerChemicalQuiz::SplitFields(line);
    if (f.size() < QuizMakerChemicalQuiz::MIN_FIELDS) continue;
    if (f[0] != "1" && f[0] != "2" && f[0] != "3" && f[0] != "4") continue;
    Entry e;
    e.type = f[0][0] - '0';
    e.line = number;
    e.nameJp = f[2];
    if (e.type <= 2) {
      e.nameEn = f[1];
      e.symbol = f[3];
    } else {
      e.symbol = f[1];
      e.nameEn = f[3];
    }
    entries.push_back(std::move(e));
  }
  return entries;
}

std::vector<QuestionBank::Entry> QuestionBank::Entries() {
  const auto text = Text();
  return text ? EntriesOf(*text) : std::vector<Entry>{};
}

}  // namespace zolvani
