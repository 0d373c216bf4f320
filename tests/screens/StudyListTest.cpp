/*
 * Compares the rows of the study list screen with the question bank behind it, and checks page
 * turning, practice marks and label fit. Rows on screen and rows of the bank are both turned into
 * "symbol|English|Japanese|mark" strings and compared as multisets, so order is ignored but a
 * doubled or lost row is noticed. The bank and the missed words must be in place before Open,
 * because the tests read the list as loaded.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "GameHarness.h"
#include "LabelFit.h"
#include "core/SettingsData.h"
#include "play/MissBook.h"
#include "quiz/QuestionBank.h"
#include "screens/StudyListManager.h"

namespace {

using zolvani::QuestionBank;
using zolvani::StudyListManager;
using zolvani::testing::GameHarness;

class StudyList : public ::testing::Test {
 protected:
  // The bank in use is static. Restoring it here also covers a test that fails after switching to
  // its own file.
  void TearDown() override { QuestionBank::UseShipped(); }
  void Open() {
    ASSERT_TRUE(game.LoadScene(StudyListManager::SCENE_NAME)) << game.Engine().LastError();
    game.Step(2);
  }
  StudyListManager& Manager() { return *game.Find("StudyListManager")->GetComponent<StudyListManager>(); }
  // Every row shown on every page, as "symbol|English|Japanese|mark".
  std::multiset<std::string> RowsOnScreen() {
    std::multiset<std::string> rows;
    for (const auto& page : game.Find("Content")->Children())
      for (int r = 0; r < StudyListManager::ROWS_PER_PAGE; ++r) {
        engine::Object* row = page->FindChild("Row" + std::to_string(r));
        // A page may have fewer rows than its limit, so absent and hidden ones are skipped.
        if (!row || !row->ActiveSelf()) continue;
        auto text = [&](const char* name) {
          return row->FindChild(name)->GetComponent<engine::Text>()->text;
        };
        rows.insert(text("Symbol") + "|" + text("NameEn") + "|" + text("NameJp") + "|" + text("Mark"));
      }
    return rows;
  }
  // What the bank holds, each thing once, unmarked.
  static std::multiset<std::string> RowsOfBank() {
    std::set<std::string> seen;
    std::multiset<std::string> rows;
    for (const auto& e : QuestionBank::Entries()) {
      const std::string family = QuestionBank::IsElementType(e.type) ? "element " : "compound ";
      // One thing can be asked in several directions but has one row, so a symbol counts once
      // within its family. The prefix keeps an element and a compound with equal symbols apart.
      if (seen.insert(family + e.symbol).second)
        rows.insert(e.symbol + "|" + e.nameEn + "|" + e.nameJp + "|");
    }
    return rows;
  }

  GameHarness game;
};

TEST_F(StudyList, ShowsEveryQuestionOfTheShippedBankWithBothNamesInPagesTurnedByKeys) {
  Open();
  const auto expected = RowsOfBank();
  // Guards against two empty sets comparing equal.
  ASSERT_GT(expected.size(), 20u);
  EXPECT_EQ(RowsOnScreen(), expected);
  const int pages = static_cast<int>(game.Find("Content")->Children().size());
  EXPECT_EQ(game.Label("PageText"), "1 / " + std::to_string(pages));
  // Elements first, then compounds.
  EXPECT_EQ(Manager().Shown().front().titleEntry, "studyElementsTitle");
  EXPECT_EQ(Manager().Shown().back().titleEntry, "studyCompoundsTitle");
  game.Key("Right");
  // Gives the page turn time to finish before the page number is read.
  game.Step(30);
  EXPECT_EQ(game.Label("PageText"), "2 / " + std::to_string(pages));
  game.Key("Left");
  game.Step(30);
  EXPECT_EQ(game.Label("PageText"), "1 / " + std::to_string(pages));
  game.Key("Escape");
  game.Step(2);
  EXPECT_EQ(game.SceneName(), "Record");
}

TEST_F(StudyList, AClassBankShowsItsOwnQuestionsAndTheWordsToPractiseAreMarked) {
  const std::string bank = game.DataDir() + "/week3.txt";
  std::ofstream(bank, std::ios::binary)
      << "1,Sodium,ナトリウム,Na\n3,Na,ナトリウム,Sodium\n1,Potassium,カリウム,K\n3,K,カリウム,Potassium\n"
         "2,Water,水,H₂O\n2,Salt,食塩,NaCl\n";
  std::ostringstream why;
  ASSERT_TRUE(QuestionBank::UseFile(bank, why)) << why.str();
  // The miss is recorded for a type 3 question, yet the file asks about Na in types 1 and 3. Both
  // share one row, and that row gets the mark.
  zolvani::MissBook::Missed(game.Prefs(), 3, "ナトリウム", "Na");
  game.Prefs().Save();
  Open();
  const std::multiset<std::string> expected = {"Na|Sodium|ナトリウム|★", "K|Potassium|カリウム|",
                                               "H₂O|Water|水|", "NaCl|Salt|食塩|"};
  EXPECT_EQ(RowsOnScreen(), expected);
  // Four rows still take two pages, because elements and compounds have pages of their own.
  EXPECT_EQ(game.Label("PageText"), "1 / 2");
}

TEST(StudyListFit, EveryPageFitsInBothLanguages) {
  zolvani::testing::LabelFit fit;
  fit.ExpectSceneFits(StudyListManager::SCENE_NAME);
  // The first call looks at the opening page only; this one turns ten pages on before measuring.
  fit.ExpectSceneFits(StudyListManager::SCENE_NAME, [](GameHarness& g) {
    for (int i = 0; i < 10; ++i) {
      g.Key("Right");
      g.Step(30);
    }
  });
}

}  // namespace
