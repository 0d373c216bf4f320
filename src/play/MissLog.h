#pragma once
#include <string>
#include <vector>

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
  };

  explicit MissLog(engine::PlayerPrefs* prefs = nullptr) : prefs(prefs) {}
  void SetStore(engine::PlayerPrefs* store) { prefs = store; }

  void Wrong(int quizType, const std::string& question, const std::string& answer,
             const std::string& pressed);
  void Passed(int quizType, const std::string& question, const std::string& answer);
  void Right(int quizType, const std::string& question);

  // In the order first missed; a question missed again shows the last wrong press, if any.
  const std::vector<Miss>& Misses() const { return misses; }
  bool Empty() const { return misses.empty(); }

 private:
  void Add(int quizType, const std::string& question, const std::string& answer, const std::string& pressed);

  engine::PlayerPrefs* prefs;
  std::vector<Miss> misses;
};

}  // namespace zolvani
