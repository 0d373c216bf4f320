#pragma once
#include <string>

namespace engine {
class PlayerPrefs;
}

namespace zolvani {

// The record as a file a spreadsheet opens, for a student to hand in or a teacher to collect: one
// row a day of the last 31 with the four question types' correct answers, the totals, then the words
// to practise with how often each was missed. UTF-8 with a byte-order mark, so that spreadsheets show
// the Japanese; the counts are exactly the store's, for the bank in use.
class RecordReport {
 public:
  RecordReport() = delete;
  // "zolvani-record-yyyyMMdd.csv" for today, with "-NAME" before ".csv" while a class bank is in use.
  static std::string FileName();
  // The whole file, byte-order mark included, in the current language.
  static std::string Text(const engine::PlayerPrefs& prefs);
  // Writes the file in one piece (a half-written report never replaces a whole one); false with
  // the reason in `error`.
  static bool Write(const std::string& path, const engine::PlayerPrefs& prefs, std::string& error);
  // One CSV field: quoted when it holds a comma, a quote or a line break; a text a spreadsheet would
  // take for a formula (=, +, -, @ first) is kept as text.
  static std::string Field(const std::string& text);
};

}  // namespace zolvani
