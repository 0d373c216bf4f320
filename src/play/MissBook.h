#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class PlayerPrefs;
}

namespace zolvani {

// The questions a player has got wrong or let pass, kept in the store's "misses" table per question
// bank, so the record screen can offer them for practice. Writes are queued on the store and become
// durable with its next save (the answer counts' save at the end of a stage or a practice answer).
class MissBook {
 public:
  MissBook() = delete;
  // Leaves the list once answered right this many times since its last miss.
  static constexpr int RIGHT_TO_LEARN = 3;
  // How many the record screen offers.
  static constexpr int PRACTISE_LIMIT = 10;

  struct Entry {
    int quizType = 0;
    std::string question;
    std::string answer;
    int timesMissed = 0;
    int timesRightSince = 0;
    std::int64_t lastSeen = 0;  // seconds since 1970
  };

  // One more miss of the question in the bank in use; the right answers since start again at 0.
  static void Missed(engine::PlayerPrefs& prefs, int quizType, const std::string& question,
                     const std::string& answer);
  // One more right answer of a question that has been missed (others are not in the table).
  static void AnsweredRight(engine::PlayerPrefs& prefs, int quizType, const std::string& question);
  // The most-missed questions of the bank in use still to be learnt, most missed first (then the most
  // recently seen), at most `limit`.
  static std::vector<Entry> ToPractise(const engine::PlayerPrefs& prefs, int limit = PRACTISE_LIMIT);
  // Every row of the bank in use, for checks.
  static std::vector<Entry> All(const engine::PlayerPrefs& prefs);

  // The questions the next practice asks first, handed over from the record screen.
  static void SetPractiseFirst(std::vector<Entry> entries);
  // Takes them (the list is empty afterwards).
  static std::vector<Entry> TakePractiseFirst();
};

}  // namespace zolvani
