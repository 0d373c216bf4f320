#include "play/MissLog.h"

#include "play/MissBook.h"

namespace zolvani {

void MissLog::Add(int quizType, const std::string& question, const std::string& answer,
                  const std::string& pressed) {
  // No question on show (an empty bank) is nothing to learn from.
  if (question.empty() || answer.empty()) return;
  if (prefs) MissBook::Missed(*prefs, quizType, question, answer);
  for (Miss& m : misses) {
    if (m.quizType == quizType && m.question == question) {
      // What was pressed says more than a later pass of the same question.
      m.answer = answer;
      if (!pressed.empty()) m.pressed = pressed;
      return;
    }
  }
  misses.push_back({quizType, question, answer, pressed});
}

void MissLog::Wrong(int quizType, const std::string& question, const std::string& answer,
                    const std::string& pressed) {
  Add(quizType, question, answer, pressed);
}

void MissLog::Passed(int quizType, const std::string& question, const std::string& answer) {
  Add(quizType, question, answer, "");
}

void MissLog::Right(int quizType, const std::string& question) {
  if (prefs) MissBook::AnsweredRight(*prefs, quizType, question);
}

}  // namespace zolvani
