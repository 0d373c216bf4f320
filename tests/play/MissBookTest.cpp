#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "core/SettingsData.h"
#include "play/MissBook.h"
#include "play/MissLog.h"
#include "quiz/QuestionBank.h"
#include "quiz/QuizMakerChemicalQuiz.h"

namespace zolvani::testing {
namespace {

// The shipped bank's question of `type` about `symbol`, as the maker asks it in the current language.
Quiz Question(int type, const std::string& symbol) {
  QuizMakerChemicalQuiz maker(type);
  QuestionBank::Entry line;
  line.type = type;
  line.symbol = symbol;
  auto quiz = maker.MakeQuizFor(line, 2);
  EXPECT_TRUE(quiz) << type << " " << symbol;
  return quiz ? *quiz : Quiz();
}

const MissBook::Entry* Row(const std::vector<MissBook::Entry>& rows, int type, const std::string& symbol) {
  auto it = std::find_if(rows.begin(), rows.end(), [&](const MissBook::Entry& e) {
    return e.quizType == type && e.line.symbol == symbol;
  });
  return it == rows.end() ? nullptr : &*it;
}

// A question counts once for each time it is put to the player and missed: the ice creams that pass
// and the wrong presses while it stays on show are one miss; asked again later, it is a second.
TEST(MissLog, AQuestionCountsOnceForEachTimeItIsAskedAndMissed) {
  GameHarness h;
  SettingsData::Entity().isJapanese = true;
  MissLog log(&h.Prefs());
  const Quiz calcium = Question(1, "Ca"), sodium = Question(3, "Na");
  log.Missed(0, calcium, "");  // an ice cream passes
  log.Missed(0, calcium, "");  // and another, the question still on show
  log.Missed(0, calcium, sodium.answer);
  log.Missed(1, sodium, "");
  log.Missed(2, calcium, "");  // asked again
  ASSERT_TRUE(h.Prefs().Save());
  const auto rows = MissBook::All(h.Prefs());
  ASSERT_EQ(rows.size(), 2u);
  ASSERT_TRUE(Row(rows, 1, "Ca"));
  EXPECT_EQ(Row(rows, 1, "Ca")->timesMissed, 2);
  EXPECT_EQ(Row(rows, 3, "Na")->timesMissed, 1);
  // The session's list: each question once, with what was pressed.
  ASSERT_EQ(log.Misses().size(), 2u);
  EXPECT_EQ(log.Misses()[0].question, "Ca");
  EXPECT_EQ(log.Misses()[0].pressed, sodium.answer);
}

// A miss is kept as what the question is about: missed in Japanese, it is one row with a miss asked in
// English, and it is shown in the language of the moment.
TEST(MissBook, AQuestionIsOneRowWhateverTheLanguageAndShownInTheCurrentOne) {
  GameHarness h;
  SettingsData::Entity().isJapanese = true;
  MissBook::Missed(h.Prefs(), Question(3, "Na").line);
  SettingsData::Entity().isJapanese = false;
  MissBook::Missed(h.Prefs(), Question(3, "Na").line);
  ASSERT_TRUE(h.Prefs().Save());
  struct Case {
    bool japanese;
    const char* question;
  };
  for (const Case c : {Case{false, "Sodium"}, Case{true, "ナトリウム"}}) {
    SettingsData::Entity().isJapanese = c.japanese;
    const auto rows = MissBook::ToPractise(h.Prefs());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].timesMissed, 2);
    EXPECT_EQ(rows[0].question, c.question);
    EXPECT_EQ(rows[0].answer, "Na");
  }
}

struct OldRow {
  const char* bank;
  int type;
  const char* question;
  const char* answer;
  int missed, right;
  std::int64_t seen;
};

void WriteOldTable(engine::PlayerPrefs& prefs, const std::vector<OldRow>& rows) {
  prefs.Queue(
      "CREATE TABLE misses(bank TEXT NOT NULL, quiz_type INTEGER NOT NULL, question TEXT NOT NULL, "
      "answer TEXT NOT NULL, times_missed INTEGER NOT NULL, times_right_since INTEGER NOT NULL, "
      "last_seen INTEGER NOT NULL, PRIMARY KEY(bank, quiz_type, question)) WITHOUT ROWID",
      {});
  for (const OldRow& r : rows)
    prefs.Queue("INSERT INTO misses VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)",
                {std::string(r.bank), std::int64_t{r.type}, std::string(r.question), std::string(r.answer),
                 std::int64_t{r.missed}, std::int64_t{r.right}, r.seen});
  ASSERT_TRUE(prefs.Save());
}

// The misses an earlier version stored by the words shown, one row per language, become one row per
// question: the misses added up, the right answers since the fewer, the last seen the later; a word
// the banks do not know, and another bank's rows, are kept as they are. The old table goes.
TEST(MissBook, TheOldTableIsMergedOnceAndNothingIsLost) {
  GameHarness h;
  const std::vector<OldRow> old = {
      {"", 3, "Sodium", "Na", 5, 1, 100},
      {"", 3, "ナトリウム", "Na", 2, 0, 200},
      {"", 1, "Ca", "カルシウム", 33, 2, 150},
      {"", 4, "Unobtainium", "Uo₂", 1, 0, 50},
      {"week 12.txt", 1, "K", "Potassium", 4, 0, 300},
  };
  WriteOldTable(h.Prefs(), old);
  MissBook::Migrate(h.Prefs());
  EXPECT_FALSE(h.Prefs().HasTable(MissBook::OLD_TABLE));
  EXPECT_EQ(h.Prefs().Unsaved(), 0u) << "written at once";

  SettingsData::Entity().isJapanese = false;
  auto rows = MissBook::All(h.Prefs());
  ASSERT_EQ(rows.size(), 3u);
  const MissBook::Entry* na = Row(rows, 3, "Na");
  ASSERT_TRUE(na);
  EXPECT_EQ(na->timesMissed, 7);
  EXPECT_EQ(na->timesRightSince, 0);
  EXPECT_EQ(na->lastSeen, 200);
  EXPECT_EQ(na->line.nameEn, "Sodium");
  EXPECT_EQ(na->line.nameJp, "ナトリウム");
  const MissBook::Entry* ca = Row(rows, 1, "Ca");
  ASSERT_TRUE(ca);
  EXPECT_EQ(ca->timesMissed, 33);
  EXPECT_EQ(ca->answer, "Calcium") << "stored in Japanese, shown in English";
  const MissBook::Entry* unknown = Row(rows, 4, "Uo₂");
  ASSERT_TRUE(unknown);
  EXPECT_EQ(unknown->question, "Unobtainium");

  // The class bank's row, under its own name.
  const std::string path = h.DataDir() + "/week 12.txt";
  std::ofstream(path) << "1,Potassium,カリウム,K\n1,Sodium,ナトリウム,Na\n";
  std::ostringstream why;
  ASSERT_TRUE(QuestionBank::UseFile(path, why)) << why.str();
  rows = MissBook::All(h.Prefs());
  QuestionBank::UseShipped();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].line.symbol, "K");
  EXPECT_EQ(rows[0].timesMissed, 4);

  // Once only: a second start finds nothing to merge.
  MissBook::Migrate(h.Prefs());
  EXPECT_EQ(Row(MissBook::All(h.Prefs()), 3, "Na")->timesMissed, 7);
}

}  // namespace
}  // namespace zolvani::testing
