#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/Object.h"
#include "quiz/QuestionBank.h"

namespace zolvani {

// One question: what the question label shows, the correct answer and the answer-button labels
// in display order, and the bank entry it was made from (what it is, whatever the language).
class Quiz {
 public:
  Quiz() = default;
  Quiz(std::string title, std::string sentence, std::string answer)
      : title(std::move(title)), sentence(std::move(sentence)), answer(std::move(answer)) {}

  std::string title;
  std::string sentence;
  std::string answer;
  engine::Handle image;
  std::vector<std::string> options;
  QuestionBank::Entry line;
};

}  // namespace zolvani
