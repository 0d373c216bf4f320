#include "quiz/QuestionBank.h"

#include <filesystem>
#include <fstream>
#include <ostream>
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
  if (CheckBank(path, report) != 0) {
    why << report.str();
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (!in && !in.eof()) {
    why << path << ": cannot read the file\n";
    return false;
  }
  Current() = {std::filesystem::path(path).filename().string(), text.str()};
  PrefsKeys::SetBankPrefix("bank_" + KeyName(path) + "/");
  return true;
}

void QuestionBank::UseShipped() {
  Current() = {};
  PrefsKeys::SetBankPrefix("");
}

std::optional<std::string> QuestionBank::Text() {
  if (!Current().name.empty()) return Current().text;
  return engine::Engine::Get().GetResources().LoadText(SHIPPED);
}

const std::string& QuestionBank::Name() {
  return Current().name;
}

}  // namespace zolvani
