#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "LabelFit.h"
#include "ScreenCheck.h"
#include "core/PrefsKeys.h"
#include "core/SettingsData.h"
#include "play/MissBook.h"
#include "practice/GameManagerModeA.h"
#include "quiz/QuizMakerChemicalQuiz.h"
#include "text/LocalizeManager.h"

namespace zolvani::testing {
namespace {

std::string RowLabel(GameHarness& h, int row, const char* child) {
  engine::Object* o = h.Find("MissRow" + std::to_string(row));
  engine::Object* label = o ? o->FindChild(child) : nullptr;
  auto* text = label ? label->GetComponent<engine::Text>() : nullptr;
  return text ? text->text : "<none>";
}

// The record screen's words to practise, and practice asking them first, as a player meets them.
class PractiseList : public ::testing::Test {
 protected:
  PractiseList() {
    auto& settings = SettingsData::Entity();
    settings.isJapanese = true;
    settings.selectedQuizType = 2;
    MissBook::TakePractiseFirst();
    QuizMakerChemicalQuiz bank(1);
    // Three questions of the bank, missed three times, twice and once.
    for (int i = 0; i < 3; ++i) {
      words.push_back(bank.List()[static_cast<size_t>(i * 7)]);
      for (int n = 0; n < 3 - i; ++n)
        MissBook::Missed(h.Prefs(), 1, words.back().sentence, words.back().answer);
    }
    EXPECT_TRUE(h.Prefs().Save());
  }
  GameManagerModeA& Practice() { return *h.Find("GameManager")->GetComponent<GameManagerModeA>(); }
  void AnswerRight() {
    for (const char* name : {"OptionLeft", "OptionRight"})
      if (h.Label(name) == Practice().Answer()) {
        ASSERT_TRUE(h.Tap(name));
        return;
      }
    FAIL() << "no right option on screen";
  }
  void AnswerWrong() {
    for (const char* name : {"OptionLeft", "OptionRight"})
      if (h.Label(name) != Practice().Answer()) {
        ASSERT_TRUE(h.Tap(name));
        return;
      }
  }
  std::vector<std::string> ToPractise() {
    std::vector<std::string> questions;
    for (const auto& e : MissBook::ToPractise(h.Prefs())) questions.push_back(e.question);
    return questions;
  }

  GameHarness h;
  std::vector<QuizMakerChemicalQuiz::Entry> words;
};

TEST_F(PractiseList, TheRecordListsTheMostMissedAndPractiseTheseAsksExactlyThoseFirst) {
  ASSERT_TRUE(h.LoadScene("Record")) << h.Engine().LastError();
  h.Step(2);
  EXPECT_EQ(h.Label("PractiseListButtonText"), LocalizeManager::GetText("practiseLabel") + " (3)");
  EXPECT_FALSE(h.IsShown("MissListPanel"));
  ASSERT_TRUE(h.Tap("PractiseListButton"));
  ASSERT_TRUE(h.IsShown("MissListPanel"));
  EXPECT_EQ(h.Label("MissListTitle"), LocalizeManager::GetText("practiseLabel"));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(RowLabel(h, i + 1, "MissQuestion"), words[static_cast<size_t>(i)].sentence)
        << "most missed first";
    EXPECT_EQ(RowLabel(h, i + 1, "MissAnswer"), words[static_cast<size_t>(i)].answer);
    EXPECT_EQ(RowLabel(h, i + 1, "MissNote"),
              LocalizeManager::GetText("practiseTimesText") + std::to_string(3 - i));
  }
  EXPECT_FALSE(h.IsShown("MissRow4"));
  ASSERT_TRUE(h.Tap("MissListActionButton"));
  h.StepSeconds(1.2f);
  ASSERT_EQ(h.SceneName(), GameManagerModeA::SCENE_NAME);
  h.Step(2);

  // No type to choose: the three words come first, each until it is answered right.
  EXPECT_FALSE(h.IsShown("QuizTypeSelectPanel"));
  EXPECT_EQ(h.Label("Question"), words[0].sentence);
  AnswerRight();
  EXPECT_EQ(h.Label("Question"), words[1].sentence);
  AnswerWrong();
  EXPECT_EQ(h.Label("Question"), words[1].sentence);
  AnswerRight();
  EXPECT_EQ(h.Label("Question"), words[2].sentence);
  AnswerRight();
  // Then the normal draw, of the first word's type; every right answer was counted under its type.
  EXPECT_FALSE(h.Label("Question").empty());
  EXPECT_EQ(SettingsData::Entity().selectedQuizType, 1);
  EXPECT_EQ(h.Prefs().GetInt(PrefsKeys::Total(1)), 3);
  EXPECT_EQ(h.Prefs().GetInt(PrefsKeys::Total(2)), 0);

  auto all = MissBook::All(h.Prefs());
  auto row = [&](const std::string& q) {
    return *std::find_if(all.begin(), all.end(), [&](const MissBook::Entry& e) { return e.question == q; });
  };
  EXPECT_EQ(row(words[0].sentence).timesRightSince, 1);
  EXPECT_EQ(row(words[1].sentence).timesMissed, 3) << "the wrong press in practice counts";
  EXPECT_EQ(row(words[1].sentence).timesRightSince, 1);
  EXPECT_EQ(row(words[2].sentence).timesRightSince, 1);
}

TEST_F(PractiseList, AQuestionLeavesTheListAfterThreeRightAnswersAndAMissBringsItBack) {
  for (int round = 0; round < MissBook::RIGHT_TO_LEARN; ++round) {
    EXPECT_EQ(ToPractise().front(), words[0].sentence) << round;
    MissBook::SetPractiseFirst({MissBook::ToPractise(h.Prefs()).front()});
    ASSERT_TRUE(h.LoadScene(GameManagerModeA::SCENE_NAME));
    h.Step(2);
    ASSERT_EQ(h.Label("Question"), words[0].sentence);
    AnswerRight();
  }
  EXPECT_EQ(ToPractise(), (std::vector<std::string>{words[1].sentence, words[2].sentence}));
  ASSERT_TRUE(h.LoadScene("Record"));
  h.Step(2);
  EXPECT_EQ(h.Label("PractiseListButtonText"), LocalizeManager::GetText("practiseLabel") + " (2)");

  MissBook::Missed(h.Prefs(), 1, words[0].sentence, words[0].answer);
  ASSERT_TRUE(h.Prefs().Save());
  EXPECT_EQ(ToPractise().front(), words[0].sentence) << "missed four times now, and none right since";
}

TEST_F(PractiseList, AWordMissedInTheOtherLanguageIsAskedInThisOne) {
  SettingsData::Entity().isJapanese = false;
  MissBook::SetPractiseFirst({MissBook::ToPractise(h.Prefs()).front()});
  ASSERT_TRUE(h.LoadScene(GameManagerModeA::SCENE_NAME));
  h.Step(2);
  // Symbol to name asks by the symbol in both languages; the answer is now the English name.
  EXPECT_EQ(h.Label("Question"), words[0].sentence);
  EXPECT_NE(Practice().Answer(), words[0].answer);
  AnswerRight();
  auto all = MissBook::All(h.Prefs());
  EXPECT_EQ(all.size(), 3u) << "no second row for the same word";
  for (const auto& e : all)
    EXPECT_EQ(e.timesRightSince, e.question == words[0].sentence ? 1 : 0) << e.question;
}

// Missed while the game was in Japanese, a word is listed in English once the game is: the question
// and its answer both in the language of the moment.
TEST(PractiseListLanguage, AWordMissedInJapaneseIsListedInEnglish) {
  MissBook::TakePractiseFirst();
  GameHarness h;
  h.Prefs().SetInt(PrefsKeys::LANGUAGE, 0);
  SettingsData::Entity().isJapanese = false;
  MissBook::Missed(h.Prefs(), 3, "ナトリウム", "Na");
  MissBook::Missed(h.Prefs(), 1, "Ca", "カルシウム");
  MissBook::Missed(h.Prefs(), 1, "Ca", "カルシウム");
  ASSERT_TRUE(h.Prefs().Save());
  ASSERT_TRUE(h.LoadScene("Record"));
  h.Step(2);
  ASSERT_TRUE(h.Tap("PractiseListButton"));
  EXPECT_EQ(RowLabel(h, 1, "MissQuestion"), "Ca");
  EXPECT_EQ(RowLabel(h, 1, "MissAnswer"), "Calcium");
  EXPECT_EQ(RowLabel(h, 2, "MissQuestion"), "Sodium");
  EXPECT_EQ(RowLabel(h, 2, "MissAnswer"), "Na");
}

TEST(PractiseListEmpty, NothingToPractiseSaysSoAndOpensNothing) {
  MissBook::TakePractiseFirst();
  GameHarness fresh;
  ASSERT_TRUE(fresh.LoadScene("Record"));
  fresh.Step(2);
  EXPECT_EQ(fresh.Label("PractiseListButtonText"), LocalizeManager::GetText("practiseEmptyText"));
  fresh.Tap("PractiseListButton");
  EXPECT_FALSE(fresh.IsShown("MissListPanel"));
  EXPECT_EQ(fresh.SceneName(), "Record");
}

// The record screen with its words to practise, in both languages: the longest names of the bank
// (formula names) among them.
class PractiseListScreens : public ScreensInLanguage {};

TEST_P(PractiseListScreens, TheRecordAndItsListFitTheirBoxes) {
  MissBook::TakePractiseFirst();
  GameHarness::Options options;
  options.language = GetParam();
  GameHarness h(options);
  SettingsData::Entity().isJapanese = std::string(GetParam()) == "ja";
  // Ten of the longest questions and answers, of every type.
  for (int type = 1; type <= 4; ++type) {
    QuizMakerChemicalQuiz bank(type);
    auto list = bank.List();
    std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
      return a.sentence.size() + a.answer.size() > b.sentence.size() + b.answer.size();
    });
    for (size_t i = 0; i < 3 && i < list.size(); ++i)
      for (int n = 0; n <= type; ++n) MissBook::Missed(h.Prefs(), type, list[i].sentence, list[i].answer);
  }
  ASSERT_TRUE(h.Prefs().Save());
  ASSERT_TRUE(h.LoadScene("Record"));
  h.StepSeconds(0.5f);
  ShootAndCheck(h, std::string("record_practise_") + GetParam() + "_screen");
  ASSERT_TRUE(h.Tap("PractiseListButton"));
  EXPECT_EQ(h.Label("MissListPageText"), "1 / 2");
  ShootAndCheck(h, std::string("record_practise_") + GetParam() + "_list");
  ASSERT_TRUE(h.Tap("MissListNextButton"));
  ShootAndCheck(h, std::string("record_practise_") + GetParam() + "_list2");
}

INSTANTIATE_TEST_SUITE_P(Languages, PractiseListScreens, ::testing::Values("ja", "en"));

}  // namespace
}  // namespace zolvani::testing
