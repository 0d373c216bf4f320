#include "play/MissBook.h"

#include <ctime>
#include <map>
#include <optional>
#include <utility>

#include "core/SettingsData.h"
#include "engine/Engine.h"
#include "engine/PlayerPrefs.h"

namespace zolvani {

namespace {

// The bank's name is part of the key: a class bank's misses never mix with the shipped bank's. A
// question is its type and its symbol or formula, which both languages share; the names are kept to
// show it in either language.
const char* const CREATE_SQL =
    "CREATE TABLE IF NOT EXISTS missed_questions("
    "bank TEXT NOT NULL, quiz_type INTEGER NOT NULL, symbol TEXT NOT NULL, "
    "name_en TEXT NOT NULL, name_ja TEXT NOT NULL, "
    "times_missed INTEGER NOT NULL, times_right_since INTEGER NOT NULL, last_seen INTEGER NOT NULL, "
    "PRIMARY KEY(bank, quiz_type, symbol)) WITHOUT ROWID";
// A name not known (empty) never replaces one that is.
const std::string KEEP_NAMES =
    "name_en = CASE WHEN excluded.name_en <> '' THEN excluded.name_en ELSE name_en END, "
    "name_ja = CASE WHEN excluded.name_ja <> '' THEN excluded.name_ja ELSE name_ja END, ";
const std::string UPSERT =
    "INSERT INTO missed_questions(bank, quiz_type, symbol, name_en, name_ja, times_missed, "
    "times_right_since, last_seen) ";
const std::string MISSED_TEXT = UPSERT + "VALUES(?1, ?2, ?3, ?4, ?5, 1, 0, ?6) " +
                                "ON CONFLICT(bank, quiz_type, symbol) DO UPDATE SET " + KEEP_NAMES +
                                "times_missed = times_missed + 1, times_right_since = 0, "
                                "last_seen = excluded.last_seen";
// An earlier row of the same question joins this one: the misses add up, the right answers since are
// the fewer of the two (the question stays to practise until both would have left), the last seen the
// later.
const std::string MERGE_TEXT = UPSERT + "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8) " +
                               "ON CONFLICT(bank, quiz_type, symbol) DO UPDATE SET " + KEEP_NAMES +
                               "times_missed = times_missed + excluded.times_missed, "
                               "times_right_since = MIN(times_right_since, excluded.times_right_since), "
                               "last_seen = MAX(last_seen, excluded.last_seen)";
// The store prepares a statement once by its text's address: these stay put for the program's life.
const char* const MISSED_SQL = MISSED_TEXT.c_str();
const char* const MERGE_SQL = MERGE_TEXT.c_str();
const char* const RIGHT_SQL =
    "UPDATE missed_questions SET times_right_since = times_right_since + 1, last_seen = ?4 "
    "WHERE bank = ?1 AND quiz_type = ?2 AND symbol = ?3";
const char* const TO_PRACTISE_SQL =
    "SELECT quiz_type, symbol, name_en, name_ja, times_missed, times_right_since, last_seen "
    "FROM missed_questions WHERE bank = ?1 AND times_right_since < ?2 "
    "ORDER BY times_missed DESC, last_seen DESC, symbol LIMIT ?3";
const char* const ALL_SQL =
    "SELECT quiz_type, symbol, name_en, name_ja, times_missed, times_right_since, last_seen "
    "FROM missed_questions WHERE bank = ?1 ORDER BY quiz_type, symbol";
const char* const OLD_ROWS_SQL =
    "SELECT bank, quiz_type, question, answer, times_missed, times_right_since, last_seen FROM misses";
const char* const DROP_OLD_SQL = "DROP TABLE misses";

std::vector<MissBook::Entry>& PractiseFirst() {
  static std::vector<MissBook::Entry> entries;
  return entries;
}

std::int64_t Now() {
  return static_cast<std::int64_t>(std::time(nullptr));
}

void Ensure(engine::PlayerPrefs& prefs) {
  if (!prefs.HasTable(MissBook::TABLE)) prefs.Queue(CREATE_SQL, {});
}

// Japanese names are written in kana and kanji; the English ones in plain letters.
bool LooksJapanese(const std::string& name) {
  for (char c : name)
    if (static_cast<unsigned char>(c) >= 0x80) return true;
  return false;
}

// What a question shown as `question` with `answer` asks about: the bank's entry with that symbol or
// formula when the bank has one (then both names are known), else what the words themselves say.
QuestionBank::Entry LineOf(const std::vector<QuestionBank::Entry>& bank, int type,
                           const std::string& question, const std::string& answer) {
  const bool asksBySymbol = QuestionBank::AsksBySymbol(type);
  const std::string& symbol = asksBySymbol ? question : answer;
  const std::string& name = asksBySymbol ? answer : question;
  for (const QuestionBank::Entry& e : bank)
    if (e.type == type && e.symbol == symbol) return e;
  QuestionBank::Entry line;
  line.type = type;
  line.symbol = symbol;
  (LooksJapanese(name) ? line.nameJp : line.nameEn) = name;
  return line;
}

std::vector<MissBook::Entry> Read(const engine::PlayerPrefs& prefs, const char* sql,
                                  const engine::PlayerPrefs::Row& params) {
  std::vector<MissBook::Entry> entries;
  if (!prefs.HasTable(MissBook::TABLE)) return entries;
  prefs.Query(sql, params, [&](const engine::PlayerPrefs::Row& row) {
    // A row someone has edited by hand into other types is left out rather than misread.
    if (row.size() != 7) return;
    const auto* type = std::get_if<std::int64_t>(&row[0]);
    const auto* symbol = std::get_if<std::string>(&row[1]);
    const auto* nameEn = std::get_if<std::string>(&row[2]);
    const auto* nameJp = std::get_if<std::string>(&row[3]);
    const auto* missed = std::get_if<std::int64_t>(&row[4]);
    const auto* right = std::get_if<std::int64_t>(&row[5]);
    const auto* seen = std::get_if<std::int64_t>(&row[6]);
    if (!type || !symbol || !nameEn || !nameJp || !missed || !right || !seen) return;
    MissBook::Entry e;
    e.quizType = static_cast<int>(*type);
    e.line.type = e.quizType;
    e.line.symbol = *symbol;
    e.line.nameEn = *nameEn;
    e.line.nameJp = *nameJp;
    e.timesMissed = static_cast<int>(*missed);
    e.timesRightSince = static_cast<int>(*right);
    e.lastSeen = *seen;
    entries.push_back(std::move(e));
  });
  // Shown in the language of the moment: a name the row does not hold comes from the bank in use.
  const bool japanese = SettingsData::Entity().isJapanese;
  std::vector<QuestionBank::Entry> bank;
  for (const MissBook::Entry& e : entries)
    if (e.line.nameEn.empty() || e.line.nameJp.empty()) {
      bank = QuestionBank::Entries();
      break;
    }
  for (MissBook::Entry& e : entries) {
    if (e.line.nameEn.empty() || e.line.nameJp.empty())
      for (const QuestionBank::Entry& b : bank)
        if (b.type == e.line.type && b.symbol == e.line.symbol) {
          if (e.line.nameEn.empty()) e.line.nameEn = b.nameEn;
          if (e.line.nameJp.empty()) e.line.nameJp = b.nameJp;
          e.line.line = b.line;
        }
    // A name known in one language only (a miss stored before both were kept, of a bank not in use)
    // is shown as it is rather than not at all.
    QuestionBank::Entry shown = e.line;
    if (shown.nameEn.empty()) shown.nameEn = shown.nameJp;
    if (shown.nameJp.empty()) shown.nameJp = shown.nameEn;
    e.question = shown.Question(japanese);
    e.answer = shown.Answer(japanese);
  }
  return entries;
}

}  // namespace

void MissBook::Missed(engine::PlayerPrefs& prefs, const QuestionBank::Entry& line) {
  if (line.symbol.empty()) return;
  Ensure(prefs);
  prefs.Queue(MISSED_SQL,
              {QuestionBank::Name(), std::int64_t{line.type}, line.symbol, line.nameEn, line.nameJp, Now()});
}

void MissBook::Missed(engine::PlayerPrefs& prefs, int quizType, const std::string& question,
                      const std::string& answer) {
  if (question.empty() || answer.empty()) return;
  Missed(prefs, LineOf(QuestionBank::Entries(), quizType, question, answer));
}

void MissBook::AnsweredRight(engine::PlayerPrefs& prefs, const QuestionBank::Entry& line) {
  if (line.symbol.empty()) return;
  Ensure(prefs);
  prefs.Queue(RIGHT_SQL, {QuestionBank::Name(), std::int64_t{line.type}, line.symbol, Now()});
}

std::vector<MissBook::Entry> MissBook::ToPractise(const engine::PlayerPrefs& prefs, int limit) {
  return Read(prefs, TO_PRACTISE_SQL,
              {QuestionBank::Name(), std::int64_t{RIGHT_TO_LEARN}, std::int64_t{limit}});
}

std::vector<MissBook::Entry> MissBook::All(const engine::PlayerPrefs& prefs) {
  return Read(prefs, ALL_SQL, {QuestionBank::Name()});
}

void MissBook::Migrate(engine::PlayerPrefs& prefs) {
  if (!prefs.HasTable(OLD_TABLE)) return;
  // Each old row names its bank; the shipped bank and the bank in use can say what its words are.
  std::map<std::string, std::vector<QuestionBank::Entry>> banks;
  if (auto shipped = engine::Engine::Get().GetResources().LoadText(QuestionBank::SHIPPED))
    banks[""] = QuestionBank::EntriesOf(*shipped);
  if (!QuestionBank::Name().empty()) banks[QuestionBank::Name()] = QuestionBank::Entries();
  struct Old {
    std::string bank;
    QuestionBank::Entry line;
    std::int64_t missed, right, seen;
  };
  std::vector<Old> rows;
  const bool read = prefs.Query(OLD_ROWS_SQL, {}, [&](const engine::PlayerPrefs::Row& row) {
    if (row.size() != 7) return;
    const auto* bank = std::get_if<std::string>(&row[0]);
    const auto* type = std::get_if<std::int64_t>(&row[1]);
    const auto* question = std::get_if<std::string>(&row[2]);
    const auto* answer = std::get_if<std::string>(&row[3]);
    const auto* missed = std::get_if<std::int64_t>(&row[4]);
    const auto* right = std::get_if<std::int64_t>(&row[5]);
    const auto* seen = std::get_if<std::int64_t>(&row[6]);
    if (!bank || !type || !question || !answer || !missed || !right || !seen) return;
    rows.push_back(
        {*bank, LineOf(banks[*bank], static_cast<int>(*type), *question, *answer), *missed, *right, *seen});
  });
  // A table that cannot be read as the old one is left as it is: nothing is dropped unread.
  if (!read) return;
  std::size_t readable = 0;
  prefs.Query("SELECT COUNT(*) FROM misses", {}, [&](const engine::PlayerPrefs::Row& row) {
    if (const auto* n = row.empty() ? nullptr : std::get_if<std::int64_t>(&row[0]))
      readable = static_cast<std::size_t>(*n);
  });
  if (readable != rows.size()) {
    engine::Engine::Get().GetDevice().LogError(
        "the store's old misses table has rows of another kind; it is kept as it is");
    return;
  }
  Ensure(prefs);
  for (const Old& o : rows)
    prefs.Queue(MERGE_SQL, {o.bank, std::int64_t{o.line.type}, o.line.symbol, o.line.nameEn, o.line.nameJp,
                            o.missed, o.right, o.seen});
  prefs.Queue(DROP_OLD_SQL, {});
  prefs.Save();
}

void MissBook::SetPractiseFirst(std::vector<Entry> entries) {
  PractiseFirst() = std::move(entries);
}

std::vector<MissBook::Entry> MissBook::TakePractiseFirst() {
  return std::exchange(PractiseFirst(), {});
}

}  // namespace zolvani
