#include "quiz/QuestionBank.h"

#include <filesystem>
#include <ostream>
#include <set>
#include <sstream>
#include <string_view>

#include "core/PrefsKeys.h"
#include "engine/Engine.h"
#include "quiz/BankCheck.h"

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
  // The shipped bank is one of the game's assets: without a running game (a tool reading the store)
  // there is none to read.
  if (!engine::Engine::Exists()) return std::nullopt;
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

std::vector<std::string> QuestionBank::SplitFields(const std::string& line) {
  std::vector<std::string> fields;
  size_t start = 0;
  while (true) {
    const size_t comma = line.find(',', start);
    fields.push_back(line.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return fields;
}

std::vector<std::string> QuestionBank::SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string_view body = text;
  // Text editors on some systems start UTF-8 files with a byte-order mark; it is not content.
  if (body.substr(0, 3) == "\xEF\xBB\xBF") body.remove_prefix(3);
  size_t start = 0;
  while (start < body.size()) {
    const size_t end = body.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.emplace_back(body.substr(start));
      break;
    }
    lines.emplace_back(body.substr(start, end - start));
    start = end + ((body[end] == '\r' && end + 1 < body.size() && body[end + 1] == '\n') ? 2 : 1);
  }
  return lines;
}

std::optional<QuestionBank::Entry> QuestionBank::EntryOf(const std::vector<std::string>& f, int line) {
  if (f.size() < FIELDS || f[0].size() != 1 || f[0][0] < '0' + FIRST_TYPE || f[0][0] > '0' + LAST_TYPE)
    return std::nullopt;
  Entry e;
  e.type = f[0][0] - '0';
  e.line = line;
  e.nameJp = f[2];
  if (AsksBySymbol(e.type)) {
    e.nameEn = f[1];
    e.symbol = f[3];
  } else {
    e.symbol = f[1];
    e.nameEn = f[3];
  }
  return e;
}

std::vector<QuestionBank::Entry> QuestionBank::EntriesOf(const std::string& text) {
  std::vector<Entry> entries;
  int number = 0;
  for (const std::string& line : SplitLines(text))
    if (auto entry = EntryOf(SplitFields(line), ++number)) entries.push_back(std::move(*entry));
  return entries;
}

std::vector<QuestionBank::Entry> QuestionBank::Entries() {
  const auto text = Text();
  return text ? EntriesOf(*text) : std::vector<Entry>{};
}

}  // namespace zolvani
