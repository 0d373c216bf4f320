#include "quiz/QuestionBank.h"

#include <filesystem>
#include <ostream>
#include <set>
#include <sstream>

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

}  // namespace zolvani
