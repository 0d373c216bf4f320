#pragma once
#include <string>
#include <vector>

#include "quiz/Quiz.h"

namespace engine {
class PlayerPrefs;
}

namespace zolvani {

// What one play session got wrong: every question answered wrong or let pass, once each, with its
// right answer and what was pressed. Each miss and each right answer also goes to the store's
// misses (MissBook), to be written with the store's next save.
class MissLog {
 public:
  struct Miss {
    int quizType = 0;
    std::string question;
    std::string answer;
    std::string pressed;  // "" when the question was let pass
    QuestionBank::Entry line;
  };

  explicit MissLog(engine::PlayerPrefs* prefs = nullptr) : prefs(prefs) {}
  void SetStore(engine::PlayerPrefs* store) { prefs = store; }

  // The question on show was answered wrong (`pressed`) or let pass (""). `asking` tells the times a
  // question is put to the player apart (the stage's question number): while one question stays on
  // show, however many ice creams pass and presses go wrong, it is one miss in the store.
  void Missed(int asking, const Quiz& quiz, const std::string& pressed);
  void Right(const Quiz& quiz);

  // In the order first missed; a question missed again shows the last wrong press, if any.
  const std::vector<Miss>& Misses() const { return misses; }
  bool Empty() const { return misses.empty(); }

 private:
  engine::PlayerPrefs* prefs;
  std::vector<Miss> misses;
  int storedAsking = -1;  // the asking last counted in the store
  bool storedAny = false;
};

}  // namespace zolvani
