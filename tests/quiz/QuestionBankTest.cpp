/*
 * Switches the game between the shipped question bank and banks written by the tests, and checks
 * which questions are then asked and under which keys the counts are stored. The bank in use is
 * global: UseFile replaces it if the file can be played and otherwise leaves it alone, and
 * UseShipped brings the shipped one back. Quiz makers and PrefsKeys follow whichever bank is in
 * use when they are asked. The last test reads entries straight from a text, without a game.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "GameHarness.h"
#include "core/PrefsKeys.h"
#include "core/SettingsData.h"
#include "quiz/QuestionBank.h"
#include "quiz/QuizMakerChemicalQuiz.h"

namespace zolvani {
namespace {

class QuestionBankTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::GameHarness::Options options;
    options.language = "en";
    game = std::make_unique<testing::GameHarness>(options);
    // The expected answers are in English; with Japanese on, type 1 would answer ナトリウム and not
    // Sodium.
    SettingsData::Entity().isJapanese = false;
  }
  // Keeps a class bank from reaching the next test.
  void TearDown() override { QuestionBank::UseShipped(); }

  // The name matters as well as the text, because the bank's name and the prefix of its keys are
  // made from it.
  std::string Write(const std::string& name, const std::string& text) {
    std::string path = dir.Path() + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  // Makes a new quiz maker at each call, so the result reflects the bank in use at that moment. A
  // set drops repeated answers.
  static std::set<std::string> Answers(int type) {
    std::set<std::string> out;
    QuizMakerChemicalQuiz maker(type);
    for (auto& e : maker.List()) out.insert(e.answer);
    return out;
  }

  testing::TempDir dir;
  std::unique_ptr<testing::GameHarness> game;
};

const char* const ALKALI =
    "1,Sodium,ナトリウム,Na\n1,Potassium,カリウム,K\n3,Na,ナトリウム,Sodium\n3,K,カリウム,Potassium\n";

TEST_F(QuestionBankTest, AClassBankReplacesTheShippedOneAndKeepsItsCountsApart) {
  const size_t shipped = Answers(1).size();
  // The class bank has 2 answers of type 1, so the shipped one needs more for the switch to show.
  ASSERT_GT(shipped, 2u);
  EXPECT_EQ(PrefsKeys::Total(1), "1_total");

  std::ostringstream why;
  ASSERT_TRUE(QuestionBank::UseFile(Write("week 12.txt", ALKALI), why)) << why.str();
  EXPECT_EQ(QuestionBank::Name(), "week 12.txt");
  EXPECT_EQ(Answers(1), (std::set<std::string>{"Sodium", "Potassium"}));
  EXPECT_EQ(Answers(3), (std::set<std::string>{"Na", "K"}));
  EXPECT_TRUE(Answers(2).empty()) << "a type the class bank leaves out has nothing to ask";
  // Its counts live under its own name, the shipped bank's stay where they were.
  EXPECT_EQ(PrefsKeys::Total(1), "bank_week_12/1_total");
  // tm_year counts from 1900 and tm_mon from 0, so 126, 11 and 23 give 20261223. In the prefix the
  // name loses its extension and its space becomes an underscore.
  std::tm day{};
  day.tm_year = 126;
  day.tm_mon = 11;
  day.tm_mday = 23;
  EXPECT_EQ(PrefsKeys::Daily(3, day), "bank_week_12/3_20261223");

  QuestionBank::UseShipped();
  EXPECT_EQ(Answers(1).size(), shipped);
  EXPECT_EQ(PrefsKeys::Total(1), "1_total");
  EXPECT_EQ(QuestionBank::Name(), "");
}

TEST_F(QuestionBankTest, ABankThatCannotBePlayedIsRefusedWithItsReasons) {
  struct Case {
    const char* what;
    std::string text;
    std::string reason;  // part of what the refusal says
  };
  const Case cases[] = {
      {"a type with one answer", "1,Sodium,ナトリウム,Na\n1,Potassium\n", "fewer than 2 distinct answers"},
      {"nothing to play", "\n\n", "no question type has 2"},
      {"not a bank", "hello, world\n", "is not 1, 2, 3 or 4"},
  };
  // After each refusal the name is empty and the keys have no prefix, so a bad file has not half
  // replaced the bank.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::ostringstream why;
    EXPECT_FALSE(QuestionBank::UseFile(Write("bad.txt", c.text), why));
    EXPECT_NE(why.str().find(c.reason), std::string::npos) << why.str();
    EXPECT_EQ(QuestionBank::Name(), "") << "the shipped bank stays in use";
    EXPECT_EQ(PrefsKeys::Total(1), "1_total");
  }
  std::ostringstream why;
  EXPECT_FALSE(QuestionBank::UseFile(dir.Path() + "/missing.txt", why));
  EXPECT_NE(why.str().find("cannot read"), std::string::npos);

  // A binary file has a reason on nearly every line: the start names a few and counts the rest.
  std::string binary;
  // 5000 lines with two reasons each make 10000; with 9995 counted as the rest, 5 are named.
  for (int i = 0; i < 5000; ++i) binary += "\x89PNG\x01\xff\n";
  std::ostringstream many;
  EXPECT_FALSE(QuestionBank::UseFile(Write("picture.txt", binary), many));
  const std::string said = many.str();
  EXPECT_LT(std::count(said.begin(), said.end(), '\n'), 15) << said;
  EXPECT_NE(said.find("and 9995 more"), std::string::npos) << said;  // two reasons a line
}

TEST_F(QuestionBankTest, AShippedBankFarTooLargeIsNotReadAndSaidOnce) {
  testing::TempDir content;
  std::string line = "1,Hydrogen,水素,H\n";
  std::string huge;
  while (huge.size() <= (2u << 20)) huge += line;
  // Has the name of the shipped bank and lies in an extra root, so the game finds it in place of
  // its own.
  std::ofstream(content.Path() + "/ChemicalQuizList.txt", std::ios::binary) << huge;
  testing::GameHarness::Options options;
  options.extraRoots = {content.Path()};
  game.reset();  // one game at a time
  testing::GameHarness big(options);
  // The lines are valid questions of type 1, so an empty result means that no part of the file was
  // taken. Asking for a second type must not repeat the message.
  EXPECT_TRUE(Answers(1).empty());
  EXPECT_TRUE(Answers(2).empty());
  size_t lines = 0;
  for (const auto& e : big.Device().errors) lines += e.find("larger than 1 MB") != std::string::npos;
  EXPECT_EQ(lines, 1u);
}

}  // namespace
}  // namespace zolvani

namespace zolvani {
namespace {

TEST(QuestionBankEntries, EachLineGivesTheSymbolAndBothNamesWhicheverWayRoundItIs) {
  // Of the seven lines, 4, 5 and 6 are dropped: too short, unknown type and empty. They still
  // count, so Salt keeps line number 7. The first line ends in a carriage return, which must not
  // stick to Na, and the last has no line end.
  const auto entries = QuestionBank::EntriesOf(
      "1,Sodium,ナトリウム,Na\r\n3,K,カリウム,Potassium\n4,H₂O,水,Water\n2,Water,水\n5,x,y,z\n\n2,Salt,食塩,"
      "NaCl");
  // Must stop the test on failure, because the loop runs over entries and would read past the four
  // expected rows.
  ASSERT_EQ(entries.size(), 4u) << "a short line and an unknown type are left out, as the quiz maker does";
  const struct {
    int type;
    const char *symbol, *en, *jp;
    int line;
  } expected[] = {{1, "Na", "Sodium", "ナトリウム", 1},
                  {3, "K", "Potassium", "カリウム", 2},
                  {4, "H₂O", "Water", "水", 3},
                  {2, "NaCl", "Salt", "食塩", 7}};
  for (size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(entries[i].type, expected[i].type) << i;
    EXPECT_EQ(entries[i].symbol, expected[i].symbol) << i;
    EXPECT_EQ(entries[i].nameEn, expected[i].en) << i;
    EXPECT_EQ(entries[i].nameJp, expected[i].jp) << i;
    EXPECT_EQ(entries[i].line, expected[i].line) << i;
  }
}

}  // namespace
}  // namespace zolvani
