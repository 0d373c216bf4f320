#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "GameHarness.h"
#include "core/SettingsData.h"
#include "quiz/QuizMakerChemicalQuiz.h"

namespace zolvani {
namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;  // answer, sentence

Entries Pairs(const QuizMakerChemicalQuiz& maker) {
  Entries out;
  for (auto& e : maker.List()) out.emplace_back(e.answer, e.sentence);
  return out;
}

// The game on a bank of our own (written as bytes, so line endings stay as given), searched
// before the shipped one.
class BankWorld {
 public:
  explicit BankWorld(const std::string& bank, const std::string& language = "en") {
    std::ofstream(dir.Path() + "/ChemicalQuizList.txt", std::ios::binary) << bank;
    testing::GameHarness::Options options;
    options.language = language;
    options.extraRoots = {dir.Path()};
    game = std::make_unique<testing::GameHarness>(options);
  }
  testing::TempDir dir;
  std::unique_ptr<testing::GameHarness> game;
};

const char* const HYDROGEN_BANK =
    "1,Hydrogen,水素,H\n"
    "3,H,水素,Hydrogen\n";

TEST(QuizMakerLoading, EntriesByCategoryAndLanguage) {
  struct Case {
    const char* language;
    int category;
    Entries expected;
  };
  const Case cases[] = {
      {"en", 1, {{"Hydrogen", "H"}}},
      {"ja", 1, {{"水素", "H"}}},
      {"en", 3, {{"H", "Hydrogen"}}},
      {"ja", 3, {{"H", "水素"}}},
      {"en", 2, {}},
      {"ja", 5, {}},
  };
  for (const Case& c : cases) {
    BankWorld world(HYDROGEN_BANK, c.language);
    EXPECT_EQ(Pairs(QuizMakerChemicalQuiz(c.category)), c.expected) << c.language << " " << c.category;
  }
}

TEST(QuizMakerLoading, CompoundLinesSwapFieldsLikeElements) {
  const char* bank = "2,Water,水,H₂O\n4,H₂O,水,Water\n";
  BankWorld en(bank, "en");
  EXPECT_EQ(Pairs(QuizMakerChemicalQuiz(2)), (Entries{{"Water", "H₂O"}}));
  EXPECT_EQ(Pairs(QuizMakerChemicalQuiz(4)), (Entries{{"H₂O", "Water"}}));
  SettingsData::Entity().isJapanese = true;
  EXPECT_EQ(Pairs(QuizMakerChemicalQuiz(2)), (Entries{{"水", "H₂O"}}));
  EXPECT_EQ(Pairs(QuizMakerChemicalQuiz(4)), (Entries{{"H₂O", "水"}}));
}

TEST(QuizMakerLoading, LineRules) {
  BankWorld world(
      "\xEF\xBB\xBF"                    // byte-order mark of some editors
      "1,Hydrogen,水素,H\r\n"           // CRLF
      "1,Helium,ヘリウム,He,extra,x\r"  // CR only; extra fields ignored
      "1,Lithium,リチウム\n"            // too short: skipped
      "01,Boron,ホウ素,B\n"             // field 0 must match exactly
      " 1,Carbon,炭素,C\n"
      "1 ,Nitrogen,窒素,N\n"
      "1,,空,\n"  // empty fields count as fields
      "\n"
      "1,Hydrogen,水素,H\n"  // duplicates stay
      "1, Oxygen ,酸素,O");  // not trimmed; no final line feed
  EXPECT_EQ(Pairs(QuizMakerChemicalQuiz(1)),
            (Entries{{"Hydrogen", "H"}, {"Helium", "He"}, {"", ""}, {"Hydrogen", "H"}, {" Oxygen ", "O"}}));
}

TEST(QuizMakerLoading, LanguageIsFixedWhenTheGeneratorIsBuilt) {
  BankWorld world(HYDROGEN_BANK, "en");
  QuizMakerChemicalQuiz before(1);
  SettingsData::Entity().isJapanese = true;
  QuizMakerChemicalQuiz after(1);
  EXPECT_EQ(Pairs(before), (Entries{{"Hydrogen", "H"}}));
  EXPECT_EQ(Pairs(after), (Entries{{"水素", "H"}}));
  EXPECT_EQ(before.MakeQuiz(1).answer, "Hydrogen");
}

TEST(QuizMakerTitle, NamesWhatTheQuestionShows) {
  BankWorld world(HYDROGEN_BANK, "en");
  const std::pair<int, std::string> english[] = {{1, "Element symbol"},
                                                 {2, "Chemical formula"},
                                                 {3, "Element name"},
                                                 {4, "Chemical formula name"},
                                                 {0, ""},
                                                 {5, ""}};
  for (auto& [category, title] : english) EXPECT_EQ(QuizMakerChemicalQuiz(category).title, title) << category;
  SettingsData::Entity().isJapanese = true;
  const std::pair<int, std::string> japanese[] = {
      {1, "元素記号"}, {2, "化学式"}, {3, "元素名"}, {4, "化学式名"}, {7, ""}};
  for (auto& [category, title] : japanese)
    EXPECT_EQ(QuizMakerChemicalQuiz(category).title, title) << category;
}

TEST(QuizMakerQuiz, OptionsAreDistinctAndHoldTheAnswerOnce) {
  testing::GameHarness game;  // the shipped bank
  for (bool japanese : {false, true}) {
    SettingsData::Entity().isJapanese = japanese;
    for (int category = 1; category <= 4; ++category) {
      QuizMakerChemicalQuiz maker(category);
      std::set<std::string> answers;
      for (auto& e : maker.List()) answers.insert(e.answer);
      for (int i = 0; i < 300; ++i) {
        const Quiz q = maker.MakeQuiz(2);
        ASSERT_EQ(q.options.size(), 2u);
        EXPECT_EQ(std::count(q.options.begin(), q.options.end(), q.answer), 1);
        EXPECT_NE(q.options[0], q.options[1]);
        for (auto& o : q.options)
          EXPECT_TRUE(answers.count(o)) << o << " is not an answer of category " << category;
        EXPECT_TRUE(q.title.empty());
        EXPECT_FALSE(q.image);
      }
    }
  }
}

TEST(QuizMakerQuiz, EveryEntryIsAskedAndTheAnswerStandsInEveryPlace) {
  BankWorld world("3,H,水素,Hydrogen\n3,He,ヘリウム,Helium\n3,Li,リチウム,Lithium\n");
  QuizMakerChemicalQuiz maker(3);
  std::map<std::string, int> asked;
  std::set<size_t> answerPlaces;
  for (int i = 0; i < 600; ++i) {
    const Quiz q = maker.MakeQuiz(3);
    ++asked[q.sentence];
    ASSERT_EQ(q.options.size(), 3u);
    answerPlaces.insert(std::find(q.options.begin(), q.options.end(), q.answer) - q.options.begin());
    // Sentence and answer come from one entry.
    EXPECT_EQ(q.sentence, q.answer == "H" ? "Hydrogen" : q.answer == "He" ? "Helium" : "Lithium");
  }
  EXPECT_EQ(asked.size(), 3u);  // the last entry too
  for (auto& [sentence, count] : asked) EXPECT_GT(count, 100) << sentence;
  EXPECT_EQ(answerPlaces, (std::set<size_t>{0, 1, 2}));
}

TEST(QuizMakerQuiz, TwoDistinctAnswersComeInBothOrders) {
  BankWorld world("1,Hydrogen,水素,H\n1,Helium,ヘリウム,He\n1,Hydrogen,水素,H\n");
  QuizMakerChemicalQuiz maker(1);
  std::set<std::vector<std::string>> orders;
  for (int i = 0; i < 100; ++i) {
    auto options = maker.MakeQuiz(2).options;
    orders.insert(options);
    std::sort(options.begin(), options.end());
    EXPECT_EQ(options, (std::vector<std::string>{"Helium", "Hydrogen"}));
  }
  EXPECT_EQ(orders.size(), 2u);
}

// Asking for more options than there are distinct answers must not draw forever.
TEST(QuizMakerQuiz, OptionsAreCappedAtTheDistinctAnswers) {
  BankWorld world("1,Hydrogen,水素,H\n1,Hydrogen,水素,H\n3,H,水素,Hydrogen\n3,He,ヘリウム,Helium\n");
  QuizMakerChemicalQuiz single(1);
  const Quiz q = single.MakeQuiz(2);
  EXPECT_EQ(q.answer, "Hydrogen");
  EXPECT_EQ(q.options, (std::vector<std::string>{"Hydrogen"}));

  QuizMakerChemicalQuiz two(3);
  EXPECT_EQ(two.MakeQuiz(10).options.size(), 2u);
  // Fewer than one option still shows the answer.
  EXPECT_EQ(two.MakeQuiz(0).options.size(), 1u);
  EXPECT_EQ(two.MakeQuiz(-3).options.size(), 1u);
}

TEST(QuizMakerQuiz, EmptyOrUnusableBankGivesAnEmptyQuestion) {
  for (const char* bank : {"", "\n\n", "1,Hydrogen\n", "5,Hydrogen,水素,H\n"}) {
    BankWorld world(bank);
    QuizMakerChemicalQuiz maker(1);
    EXPECT_TRUE(maker.List().empty()) << bank;
    const Quiz q = maker.MakeQuiz(2);
    EXPECT_EQ(q.sentence, "");
    EXPECT_EQ(q.answer, "");
    EXPECT_TRUE(q.options.empty());
  }
}

TEST(QuizMakerQuiz, MissingBankGivesAnEmptyQuestion) {
  // Only the settings resource, no bank.
  testing::TempDir assets, data;
  std::filesystem::create_directories(assets.Path() + "/MyScriptable");
  std::filesystem::copy_file(std::string(ZOLVANI_ASSETS_DIR) + "/MyScriptable/SettingsData.json",
                             assets.Path() + "/MyScriptable/SettingsData.json");
  engine::Engine eng(std::make_unique<platform::HeadlessDevice>(data.Path(), "en"));
  eng.GetResources().AddRoot(assets.Path());
  SettingsData::ResetForTests();
  QuizMakerChemicalQuiz maker(2);
  EXPECT_TRUE(maker.List().empty());
  EXPECT_TRUE(maker.MakeQuiz(2).options.empty());
  SettingsData::ResetForTests();
}

TEST(QuizMakerQuiz, SameSeedSameQuestions) {
  auto run = [] {
    testing::GameHarness::Options options;
    options.seed = 42;
    testing::GameHarness game(options);
    QuizMakerChemicalQuiz maker(4);
    std::vector<std::string> seen;
    for (int i = 0; i < 20; ++i) {
      const Quiz q = maker.MakeQuiz(2);
      seen.push_back(q.sentence + "|" + q.options[0] + "|" + q.options[1]);
    }
    return seen;
  };
  EXPECT_EQ(run(), run());
}

// A seed's questions, pinned: the same seed must ask the same questions in every build, the browser's
// among them (its standard library would draw its own way), so a change of the draw shows here.
TEST(QuizMakerQuiz, ASeedAsksThePinnedQuestions) {
  BankWorld world(
      "1,Hydrogen,水素,H\n1,Helium,ヘリウム,He\n1,Lithium,リチウム,Li\n1,Carbon,炭素,C\n"
      "1,Nitrogen,窒素,N\n1,Oxygen,酸素,O\n",
      "en");
  world.game->Engine().GetRandom().Seed(20261226);
  QuizMakerChemicalQuiz maker(1);
  std::vector<std::string> asked;
  for (int i = 0; i < 8; ++i) {
    const Quiz q = maker.MakeQuiz(3);
    std::string line = q.sentence + ":";
    for (const auto& o : q.options) line += " " + o;
    asked.push_back(line);
  }
  const std::vector<std::string> pinned = {"H: Nitrogen Hydrogen Oxygen", "He: Helium Hydrogen Lithium",
                                           "O: Helium Oxygen Hydrogen",   "He: Nitrogen Helium Oxygen",
                                           "H: Oxygen Nitrogen Hydrogen", "He: Oxygen Nitrogen Helium",
                                           "He: Carbon Helium Oxygen",    "He: Helium Lithium Nitrogen"};
  EXPECT_EQ(asked, pinned);
}

}  // namespace
}  // namespace zolvani
