#pragma once
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace zolvani {

// The question bank in use for the run: the shipped one, or a class's own bank from a file (the same
// format). A class bank keeps its answer counts apart from the shipped bank's, under its own name.
class QuestionBank {
 public:
  QuestionBank() = delete;
  static constexpr const char* SHIPPED = "ChemicalQuizList";
  // A class bank in the player's data folder, used when no other is named.
  static constexpr const char* CLASS_BANK_FILE = "questions.txt";

  // Checks the file and, if it can be played, uses it from now on. When it cannot, writes the
  // reasons to `why`, keeps the bank in use as it was and returns false.
  static bool UseFile(const std::string& path, std::ostream& why);
  // Back to the shipped bank (and its counts).
  static void UseShipped();
  // The text of the bank in use (the shipped one from the assets), or nothing if it cannot be read.
  static std::optional<std::string> Text();
  // "" for the shipped bank, else the class bank's name (its file name without the folder).
  static const std::string& Name();

  // One question of the bank: a line "type,field,field,field". Types 1 and 2 name the thing first
  // ("1,Hydrogen,水素,H"), types 3 and 4 give the symbol or formula first ("3,C,炭素,Carbon"); an
  // entry holds the three sides whichever way round its line has them.
  struct Entry {
    int type = 0;        // 1 symbol->name, 2 formula->name, 3 name->symbol, 4 name->formula
    std::string symbol;  // the element symbol or the formula, the same in both languages
    std::string nameEn;
    std::string nameJp;
    int line = 0;  // 1-based line of the bank

    const std::string& Name(bool japanese) const { return japanese ? nameJp : nameEn; }
    // What its question shows and the answer it wants: types 1 and 2 show the symbol or formula and
    // want the name, types 3 and 4 the other way round.
    const std::string& Question(bool japanese) const { return AsksBySymbol(type) ? symbol : Name(japanese); }
    const std::string& Answer(bool japanese) const { return AsksBySymbol(type) ? Name(japanese) : symbol; }
  };
  // Every playable entry of the bank in use, in bank order (lines of another type or with fewer
  // than FIELDS fields are left out).
  static std::vector<Entry> Entries();
  // The same for a bank's text.
  static std::vector<Entry> EntriesOf(const std::string& text);
  // The entry of one line's fields (SplitFields), or nothing for a line of another type or too short.
  static std::optional<Entry> EntryOf(const std::vector<std::string>& fields, int line = 0);
  // Elements (types 1 and 3) and compounds (types 2 and 4) ask about the same things both ways.
  static bool IsElementType(int type) { return type == 1 || type == 3; }
  static bool AsksBySymbol(int type) { return type == 1 || type == 2; }

  // The bank's format: lines of FIELDS fields, the first the type.
  static constexpr int FIRST_TYPE = 1;
  static constexpr int LAST_TYPE = 4;
  static constexpr size_t FIELDS = 4;  // fewer: the line is skipped; more: the rest is ignored
  // A bank line cut at every comma: no quoting, no trimming, empty fields count.
  static std::vector<std::string> SplitFields(const std::string& line);
  // The bank's text cut into lines at LF, CR or CRLF, without a leading byte-order mark.
  static std::vector<std::string> SplitLines(const std::string& text);
};

}  // namespace zolvani
