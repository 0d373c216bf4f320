#include "quiz/BankCheck.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <vector>

#include "quiz/QuestionBank.h"

namespace zolvani {

namespace {

constexpr int FIRST_CATEGORY = QuestionBank::FIRST_TYPE;
constexpr int LAST_CATEGORY = QuestionBank::LAST_TYPE;
constexpr size_t MIN_DISTINCT_ANSWERS = 2;  // every play mode offers two options
// What each type asks, as the bank file's notes say it.
constexpr const char* TYPE_NAMES[] = {"element symbol -> name", "formula -> name", "element name -> symbol",
                                      "name -> formula"};

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\f' || c == '\v';
}

bool ValidUtf8(const std::string& s) {
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    size_t length = 0;
    if (c < 0x80)
      length = 1;
    else if ((c & 0xE0) == 0xC0 && c >= 0xC2)
      length = 2;
    else if ((c & 0xF0) == 0xE0)
      length = 3;
    else if ((c & 0xF8) == 0xF0 && c <= 0xF4)
      length = 4;
    else
      return false;
    if (i + length > s.size()) return false;
    for (size_t k = 1; k < length; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += length;
  }
  return true;
}

// What one line says an element or compound is called; a second line that says otherwise contradicts it,
// and a player would be marked wrong for an answer that another question teaches.
struct Naming {
  std::map<std::string, std::pair<std::string, size_t>> symbolToEn, symbolToJa, enToSymbol, jaToSymbol;
};

struct CategoryCount {
  size_t entries = 0;
  std::set<std::string> answersEn;  // field 1
  std::set<std::string> answersJa;  // field 2 for categories 1 and 2, field 1 otherwise
};

}  // namespace

BankRead ReadBankFile(const std::string& path, std::string& text, std::string& why) {
  text.clear();
  std::error_code ec;
  // A folder opens as a stream on some systems and reads as nothing.
  if (!std::filesystem::is_regular_file(path, ec)) {
    why = "cannot read the file";
    return BankRead::UNREADABLE;
  }
  std::unique_ptr<std::FILE, decltype(&std::fclose)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!file) {
    why = std::string("cannot read the file (") + std::strerror(errno) + ")";
    return BankRead::UNREADABLE;
  }
  // fread and ferror tell a read error (such as /proc/self/mem gives) from the end of the file, which a
  // stream does not.
  char chunk[65536];
  size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) {
    text.append(chunk, got);
    if (text.size() > MAX_BANK_BYTES) {
      text.clear();
      why = "larger than " + std::to_string(MAX_BANK_BYTES >> 20) +
            " MB; a question bank is a list of words, not a file of this size";
      return BankRead::TOO_LARGE;
    }
  }
  if (std::ferror(file.get())) {
    text.clear();
    why = "cannot read the file (a read error)";
    return BankRead::UNREADABLE;
  }
  size_t lines = 0;
  for (char c : text) lines += c == '\n' ? 1 : 0;
  if (lines > MAX_BANK_LINES) {
    text.clear();
    why = "more than " + std::to_string(MAX_BANK_LINES) + " lines; a question bank holds at most that many";
    return BankRead::TOO_LARGE;
  }
  return BankRead::OK;
}

int CheckBank(const std::string& path, std::ostream& out, const BankCheckOptions& options) {
  std::string text, why;
  switch (ReadBankFile(path, text, why)) {
    case BankRead::UNREADABLE:
      out << path << ": " << why << "\n";
      return 2;
    case BankRead::TOO_LARGE:
      out << path << ": " << why << "\nnot usable (1 error(s), 0 warning(s))\n";
      return 1;
    case BankRead::OK:
      break;
  }

  std::map<int, CategoryCount> counts;
  std::map<std::string, size_t> firstSeen;
  Naming naming[2];  // elements (types 1 and 3), compounds (types 2 and 4)
  size_t warnings = 0;
  size_t errors = 0;
  const auto lines = QuestionBank::SplitLines(text);
  for (size_t i = 0; i < lines.size(); ++i) {
    const size_t number = i + 1;
    const std::string& line = lines[i];
    auto report = [&](const std::string& what) {
      if (options.maxReports == 0 || warnings < options.maxReports)
        out << path << ":" << number << ": " << what << "\n";
      ++warnings;
    };
    if (line.empty()) {
      report("empty line (skipped)");
      continue;
    }
    if (!ValidUtf8(line)) report("not valid UTF-8 text (save the file as UTF-8)");

    const auto fields = QuestionBank::SplitFields(line);
    const std::string& cat = fields[0];
    int category = 0;
    if (cat.size() == 1 && cat[0] >= '0' + FIRST_CATEGORY && cat[0] <= '0' + LAST_CATEGORY)
      category = cat[0] - '0';
    if (category == 0) {
      report("category \"" + cat + "\" is not 1, 2, 3 or 4 (skipped)");
      continue;
    }
    if (fields.size() < QuestionBank::FIELDS) {
      report(std::to_string(fields.size()) + " field(s); a question needs 4: category, " +
             (category <= 2 ? "English name, Japanese name, symbol or formula"
                            : "symbol or formula, Japanese name, English name") +
             " (skipped)");
      continue;
    }
    if (fields.size() > QuestionBank::FIELDS)
      report(std::to_string(fields.size()) +
             " fields; everything after the fourth is ignored (a comma in a name?)");
    for (size_t f = 1; f < QuestionBank::FIELDS; ++f) {
      const std::string& field = fields[f];
      if (field.empty())
        report("field " + std::to_string(f + 1) + " is empty");
      else if (IsSpace(field.front()) || IsSpace(field.back()))
        report("field " + std::to_string(f + 1) + " \"" + field + "\" has leading or trailing spaces");
    }
    if (auto [it, fresh] = firstSeen.emplace(line, number); !fresh)
      report("the same line as line " + std::to_string(it->second));

    // The line as the quiz reads it, whichever way round its type has the fields.
    const QuestionBank::Entry entry = *QuestionBank::EntryOf(fields, static_cast<int>(number));
    const std::string& symbol = entry.symbol;
    const std::string& en = entry.nameEn;
    const std::string& ja = entry.nameJp;
    const char* thing = category % 2 == 1 ? "symbol" : "formula";
    Naming& names = naming[category % 2 == 1 ? 0 : 1];
    auto agree = [&](std::map<std::string, std::pair<std::string, size_t>>& seen, const std::string& key,
                     const std::string& value, const std::string& what) {
      auto [it, fresh] = seen.emplace(key, std::make_pair(value, number));
      if (!fresh && it->second.first != value)
        report(what + " \"" + key + "\" is \"" + value + "\" here but \"" + it->second.first + "\" on line " +
               std::to_string(it->second.second));
    };
    agree(names.symbolToEn, symbol, en, std::string("the English name of ") + thing);
    agree(names.symbolToJa, symbol, ja, std::string("the Japanese name of ") + thing);
    agree(names.enToSymbol, en, symbol, std::string("the ") + thing + " of");
    agree(names.jaToSymbol, ja, symbol, std::string("the ") + thing + " of");

    CategoryCount& c = counts[category];
    ++c.entries;
    c.answersEn.insert(entry.Answer(false));
    c.answersJa.insert(entry.Answer(true));
  }

  if (options.maxReports > 0 && warnings > options.maxReports)
    out << path << ": and " << (warnings - options.maxReports) << " more\n";

  bool usable = true;
  std::vector<int> played, leftOut;
  for (int category = FIRST_CATEGORY; category <= LAST_CATEGORY; ++category) {
    const CategoryCount& c = counts[category];
    const size_t distinct = std::min(c.answersEn.size(), c.answersJa.size());
    out << "category " << category << ": " << c.entries << " entries, " << distinct << " distinct answers\n";
    if (distinct >= MIN_DISTINCT_ANSWERS) {
      played.push_back(category);
    } else if (c.entries == 0) {
      leftOut.push_back(category);
    } else {
      out << "category " << category << ": fewer than " << MIN_DISTINCT_ANSWERS
          << " distinct answers; its questions cannot offer two options\n";
      ++errors;
      usable = false;
    }
  }
  auto list = [&](const std::vector<int>& types) {
    std::string text;
    for (int type : types)
      text +=
          (text.empty() ? "" : ", ") + std::to_string(type) + " (" + TYPE_NAMES[type - FIRST_CATEGORY] + ")";
    return text.empty() ? std::string("none") : text;
  };
  out << "question types in this bank: " << list(played) << "\n";
  out << "left out: " << list(leftOut)
      << (leftOut.empty() ? "" : "; their stages say there is no question to ask") << "\n";
  if (played.empty() && usable) {
    out << "no question type has " << MIN_DISTINCT_ANSWERS << " distinct answers to choose from\n";
    ++errors;
    usable = false;
  }
  // Every problem line printed above is counted here, and nothing else.
  if (usable)
    out << "usable (" << warnings << " warning(s))\n";
  else
    out << "not usable (" << errors << " error(s), " << warnings << " warning(s))\n";
  return usable ? 0 : 1;
}

}  // namespace zolvani
