#include "play/MissLog.h"

#include "play/MissBook.h"

namespace zolvani {

void MissLog::Missed(int asking, const Quiz& quiz, const std::string& pressed) {
  // No question on show (an empty bank) is nothing to learn from.
  if (quiz.sentence.empty() || quiz.answer.empty()) return;
  if (prefs && !(storedAny && storedAsking == asking)) MissBook::Missed(*prefs, quiz.line);
  storedAny = true;
  storedAsking = asking;
  for (Miss& m : misses) {
    if (m.quizType == quiz.line.type && m.line.symbol == quiz.line.symbol) {
      // What was pressed says more than a later pass of the same question.
      m.question = quiz.sentence;
      m.answer = quiz.answer;
      if (!pressed.empty()) m.pressed = pressed;
      return;
    }
  }
  misses.push_back({quiz.line.type, quiz.sentence, quiz.answer, pressed, quiz.line});
}

void MissLog::Right(const Quiz& quiz) {
  if (prefs) MissBook::AnsweredRight(*prefs, quiz.line);
}

}  // namespace zolvani
