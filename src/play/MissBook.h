#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "quiz/QuestionBank.h"

namespace engine {
class PlayerPrefs;
}

namespace zolvani {

// The questions a player has got wrong or let pass, kept in the store per question bank, so the record
// screen can offer them for practice. A question is kept as what it asks about (its type and symbol or
// formula, with both names), not as the words of the language it was asked in, and is shown in the
// language of the moment. Writes are queued on the store and become durable with its next save (the
// answer counts' save at the end of a stage or a practice answer).
class MissBook {
 public:
  MissBook() = delete;
  // Leaves the list once answered right this many times since its last miss.
  static constexpr int RIGHT_TO_LEARN = 3;
  // How many the record screen offers.
  static constexpr int PRACTISE_LIMIT = 10;
  static constexpr const char* TABLE = "missed_questions";
  // Where earlier versions kept misses, by the words shown: merged into TABLE by Migrate.
  static constexpr const char* OLD_TABLE = "misses";

  struct Entry {
    int quizType = 0;
    std::string question;  // as asked in the current language
    std::string answer;
    int timesMissed = 0;
    int timesRightSince = 0;
    std::int64_t lastSeen = 0;  // seconds since 1970
    QuestionBank::Entry line;   // what it asks about, in both languages as far as known
  };

  // One more miss of the question in the bank in use; the right answers since start again at 0.
  static void Missed(engine::PlayerPrefs& prefs, const QuestionBank::Entry& line);
  // The same for a question known only by what was shown: found in the bank in use by its symbol or
  // formula, the side both languages share.
  static void Missed(engine::PlayerPrefs& prefs, int quizType, const std::string& question,
                     const std::string& answer);
  // One more right answer of a question that has been missed (others are not in the table).
  static void AnsweredRight(engine::PlayerPrefs& prefs, const QuestionBank::Entry& line);
  // The most-missed questions of the bank in use still to be learnt, most missed first (then the most
  // recently seen), at most `limit`.
  static std::vector<Entry> ToPractise(const engine::PlayerPrefs& prefs, int limit = PRACTISE_LIMIT);
  // Every row of the bank in use, for checks.
  static std::vector<Entry> All(const engine::PlayerPrefs& prefs);

  // Once, when a store of an earlier version is opened: its misses, one row per question and language
  // shown, become one row per question, counts added, nothing dropped; the old table goes in the same
  // save. Nothing happens to a store that has none.
  static void Migrate(engine::PlayerPrefs& prefs);

  // The questions the next practice asks first, handed over from the record screen.
  static void SetPractiseFirst(std::vector<Entry> entries);
  // Takes them (the list is empty afterwards).
  static std::vector<Entry> TakePractiseFirst();
};

}  // namespace zolvani
