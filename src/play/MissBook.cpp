#include "play/MissBook.h"

#include <ctime>
#include <utility>

#include "engine/PlayerPrefs.h"
#include "quiz/QuestionBank.h"

namespace zolvani {

namespace {

// The bank's name is part of the key: a class bank's misses never mix with the shipped bank's.
const char* const CREATE_SQL =
    "CREATE TABLE IF NOT EXISTS misses("
    "bank TEXT NOT NULL, quiz_type INTEGER NOT NULL, question TEXT NOT NULL, answer TEXT NOT NULL, "
    "times_missed INTEGER NOT NULL, times_right_since INTEGER NOT NULL, last_seen INTEGER NOT NULL, "
    "PRIMARY KEY(bank, quiz_type, question)) WITHOUT ROWID";
const char* const MISSED_SQL =
    "INSERT INTO misses(bank, quiz_type, question, answer, times_missed, times_right_since, last_seen) "
    "VALUES(?1, ?2, ?3, ?4, 1, 0, ?5) "
    "ON CONFLICT(bank, quiz_type, question) DO UPDATE SET answer = excluded.answer, "
    "times_missed = times_missed + 1, times_right_since = 0, last_seen = excluded.last_seen";
const char* const RIGHT_SQL =
    "UPDATE misses SET times_right_since = times_right_since + 1, last_seen = ?4 "
    "WHERE bank = ?1 AND quiz_type = ?2 AND question = ?3";
const char* const TO_PRACTISE_SQL =
    "SELECT quiz_type, question, answer, times_missed, times_right_since, last_seen FROM misses "
    "WHERE bank = ?1 AND times_right_since < ?2 "
    "ORDER BY times_missed DESC, last_seen DESC, question LIMIT ?3";
const char* const ALL_SQL =
    "SELECT quiz_type, question, answer, times_missed, times_right_since, last_seen FROM misses "
    "WHERE bank = ?1 ORDER BY quiz_type, question";

std::vector<MissBook::Entry>& PractiseFirst() {
  static std::vector<MissBook::Entry> entries;
  return entries;
}

std::int64_t Now() {
  return static_cast<std::int64_t>(std::time(nullptr));
}

std::vector<MissBook::Entry> Read(const engine::PlayerPrefs& prefs, const char* sql,
                                  const engine::PlayerPrefs::Row& params) {
  std::vector<MissBook::Entry> entries;
  if (!prefs.HasTable("misses")) return entries;
  prefs.Query(sql, params, [&](const engine::PlayerPrefs::Row& row) {
    // A row someone has edited by hand into other types is left out rather than misread.
    if (row.size() != 6) return;
    const auto* type = std::get_if<std::int64_t>(&row[0]);
    const auto* question = std::get_if<std::string>(&row[1]);
    const auto* answer = std::get_if<std::string>(&row[2]);
    const auto* missed = std::get_if<std::int64_t>(&row[3]);
    const auto* right = std::get_if<std::int64_t>(&row[4]);
    const auto* seen = std::get_if<std::int64_t>(&row[5]);
    if (!type || !question || !answer || !missed || !right || !seen) return;
    entries.push_back({static_cast<int>(*type), *question, *answer, static_cast<int>(*missed),
                       static_cast<int>(*right), *seen});
  });
  return entries;
}

}  // namespace

void MissBook::Missed(engine::PlayerPrefs& prefs, int quizType, const std::string& question,
                      const std::string& answer) {
  if (question.empty()) return;
  if (!prefs.HasTable("misses")) prefs.Queue(CREATE_SQL, {});
  prefs.Queue(MISSED_SQL, {QuestionBank::Name(), std::int64_t{quizType}, question, answer, Now()});
}

void MissBook::AnsweredRight(engine::PlayerPrefs& prefs, int quizType, const std::string& question) {
  if (question.empty()) return;
  if (!prefs.HasTable("misses")) prefs.Queue(CREATE_SQL, {});
  prefs.Queue(RIGHT_SQL, {QuestionBank::Name(), std::int64_t{quizType}, question, Now()});
}

std::vector<MissBook::Entry> MissBook::ToPractise(const engine::PlayerPrefs& prefs, int limit) {
  return Read(prefs, TO_PRACTISE_SQL,
              {QuestionBank::Name(), std::int64_t{RIGHT_TO_LEARN}, std::int64_t{limit}});
}

std::vector<MissBook::Entry> MissBook::All(const engine::PlayerPrefs& prefs) {
  return Read(prefs, ALL_SQL, {QuestionBank::Name()});
}

void MissBook::SetPractiseFirst(std::vector<Entry> entries) {
  PractiseFirst() = std::move(entries);
}

std::vector<MissBook::Entry> MissBook::TakePractiseFirst() {
  return std::exchange(PractiseFirst(), {});
}

}  // namespace zolvani
