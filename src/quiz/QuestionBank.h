#pragma once
#include <iosfwd>
#include <optional>
#include <string>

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
};

}  // namespace zolvani
