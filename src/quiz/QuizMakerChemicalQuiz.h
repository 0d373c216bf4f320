#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "quiz/QuizMaker.h"

namespace zolvani {

// Questions of one category (1 symbol->name, 2 formula->name, 3 name->symbol, 4 name->formula)
// from the bank in use (QuestionBank: the shipped "ChemicalQuizList" or a class bank), in the language in
// force when the generator is built.
class QuizMakerChemicalQuiz : public QuizMaker {
 public:
  explicit QuizMakerChemicalQuiz(int category);

  // A random question with min(optionsLength, distinct answers) distinct options holding the
  // answer once. An empty bank gives an empty question.
  Quiz MakeQuiz(int optionsLength) override;

  // The bank's question about the same thing as `line` (its type and symbol or formula, the side both
  // languages share), asked in this maker's language, with fresh options. Nothing when the bank in use
  // no longer holds it.
  std::optional<Quiz> MakeQuizFor(const QuestionBank::Entry& line, int optionsLength);

  struct Entry {
    std::string answer;
    std::string sentence;
    QuestionBank::Entry line;
  };

  const std::vector<Entry>& List() const { return list; }
  int Category() const { return category; }
  // The name of a question type in the current language ("" for none).
  static std::string TitleOf(int category);

 protected:
  std::vector<std::string> MakeOptions(const std::string& answer, int optionsLength);

 private:
  Quiz MakeQuiz();
  std::string GetTitle() const;
  void LoadAllQuestion();

  std::vector<Entry> list;
  int category;
  bool isJapanese = false;
  size_t distinctAnswers = 0;
};

}  // namespace zolvani
