#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScreenCheck.h"
#include "StageFixture.h"
#include "play/MissBook.h"
#include "play/MissListPanel.h"
#include "quiz/QuestionBank.h"
#include "text/LocalizeManager.h"

namespace zolvani::testing {
namespace {

struct Shown {
  std::string question, answer, note;
  bool operator==(const Shown&) const = default;
};

std::string RowLabel(GameHarness& h, int row, const char* child) {
  engine::Object* o = h.Find("MissRow" + std::to_string(row));
  engine::Object* label = o ? o->FindChild(child) : nullptr;
  auto* text = label ? label->GetComponent<engine::Text>() : nullptr;
  return text ? text->text : "<none>";
}

// The rows the open list shows, top to bottom.
std::vector<Shown> ShownRows(GameHarness& h) {
  std::vector<Shown> rows;
  for (int i = 1; i <= 5; ++i)
    if (h.IsShown("MissRow" + std::to_string(i)))
      rows.push_back(
          {RowLabel(h, i, "MissQuestion"), RowLabel(h, i, "MissAnswer"), RowLabel(h, i, "MissNote")});
  return rows;
}

// One wrong answer and two ice creams let pass, each on a question of its own, with hits between.
TEST(StageMisses, TheResultListsEveryWrongAndPassedQuestionWithItsRightAnswerAndTheStoreKeepsThem) {
  Stage s("2.0,3.0,4.0,5.0,6.0");
  ASSERT_TRUE(s.Load());
  s.StepUntilPlay();
  const size_t savesBefore = s.H().Prefs().Saves();
  std::vector<Shown> expected;

  s.StepToClock(2.0f);
  const std::string wrongName = s.OptionName(false);
  expected.push_back({s.H().Label("Question"), s.RightAnswer(),
                      LocalizeManager::GetText("missListPressedText") + s.H().Label(wrongName)});
  s.Tap(wrongName);
  s.Press(true);  // then right, in the same window: a hit, but the wrong press still counts
  for (float beat : {3.0f, 5.0f}) {
    expected.push_back(
        {s.H().Label("Question"), s.RightAnswer(), LocalizeManager::GetText("missListPassedText")});
    s.StepToClock(beat + 0.3f);  // let pass
    s.StepToClock(beat + 1.0f);
    s.Press(true);  // the same question, now on the beat
  }
  ASSERT_EQ(s.State(), Stage::Status::RESULT);
  ASSERT_NE(expected[0].question, expected[1].question);
  ASSERT_NE(expected[1].question, expected[2].question);
  ASSERT_NE(expected[0].question, expected[2].question);

  // Written in the save that stored the answer counts, before the result is even shown.
  auto stored = MissBook::All(s.H().Prefs());
  ASSERT_EQ(stored.size(), 3u);
  for (const auto& e : expected) {
    auto it = std::find_if(stored.begin(), stored.end(),
                           [&](const MissBook::Entry& m) { return m.question == e.question; });
    ASSERT_NE(it, stored.end()) << e.question;
    EXPECT_EQ(it->answer, e.answer);
    EXPECT_EQ(it->quizType, 1);
    EXPECT_EQ(it->timesMissed, 1);
    EXPECT_EQ(it->timesRightSince, 1) << "each was answered right afterwards";
  }
  EXPECT_EQ(s.H().Prefs().Unsaved(), 0u);
  // One commit, at the end: a commit waits for the disk, and a frame in play must not (a miss that
  // saved at once held the lane still for up to half a second).
  EXPECT_EQ(s.H().Prefs().Saves(), savesBefore + 1);

  // Nothing opens while the result is still running; afterwards the button opens the list.
  EXPECT_FALSE(s.H().IsShown("MissListButton"));
  s.StepSeconds(8.2f);
  ASSERT_TRUE(s.H().IsShown("RetryButton"));
  EXPECT_EQ(s.H().Label("MissListButtonText"), LocalizeManager::GetText("missListButtonText"));
  ASSERT_TRUE(s.Tap("MissListButton"));
  ASSERT_TRUE(s.H().IsShown("MissListPanel"));
  EXPECT_EQ(ShownRows(s.H()), expected);
  EXPECT_EQ(s.H().Label("MissListTitle"), LocalizeManager::GetText("missListTitle"));
  EXPECT_FALSE(s.H().IsShown("MissListNextButton")) << "three fit on one page";
  EXPECT_FALSE(s.H().IsShown("MissListActionButton"));

  // Closing returns to the result as it was.
  ASSERT_TRUE(s.Tap("MissListCloseButton"));
  EXPECT_FALSE(s.H().IsShown("MissListPanel"));
  for (const char* shown : {"RetryButton", "StageSelectButton", "MissListButton", "ResultScoreValue"})
    EXPECT_TRUE(s.H().IsShown(shown)) << shown;
  EXPECT_EQ(s.H().Label("ResultScoreValue"), "3/5");

  // And it all outlives the run.
  s.H().ReopenPrefs();
  EXPECT_EQ(MissBook::All(s.H().Prefs()).size(), 3u);
}

// While one question stays on show, every ice cream that passes costs the gauge, but the question is
// missed once: two passes and a wrong press are one miss of it in the store.
TEST(StageMisses, AQuestionOnShowWhileIceCreamsPassIsMissedOnce) {
  Stage s("2.0,3.0,4.0");
  ASSERT_TRUE(s.Load());
  s.StepUntilPlay();
  const std::string question = s.H().Label("Question");
  s.StepToClock(3.5f);  // two ice creams pass
  ASSERT_EQ(s.H().Label("Question"), question);
  s.Press(false);
  s.StepToClock(4.0f);
  s.Press(true);
  ASSERT_EQ(s.State(), Stage::Status::RESULT);
  const auto stored = MissBook::All(s.H().Prefs());
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].question, question);
  EXPECT_EQ(stored[0].timesMissed, 1);
  EXPECT_EQ(s.Gm().Misses().Misses().size(), 1u);
}

TEST(StageMisses, AStageWithoutMissesSaysSoAndOpensNothing) {
  Stage s("2.0,3.0");
  ASSERT_TRUE(s.Load());
  s.StepUntilPlay();
  for (float beat : {2.0f, 3.0f}) {
    s.StepToClock(beat);
    s.Press(true);
  }
  s.StepSeconds(8.2f);
  EXPECT_EQ(s.H().Label("MissListButtonText"), LocalizeManager::GetText("noMissText"));
  s.Tap("MissListButton");
  EXPECT_FALSE(s.H().IsShown("MissListPanel"));
  EXPECT_TRUE(MissBook::All(s.H().Prefs()).empty());
  s.Tap("RetryButton");  // the result's own buttons still act
  s.StepSeconds(1.2f);
  EXPECT_EQ(s.State(), Stage::Status::INIT);
}

TEST(StageMisses, ALongListGoesPageByPage) {
  Stage s("2.0");
  ASSERT_TRUE(s.Load());
  s.Step();
  auto* list = s.H().Find("MissList")->GetComponent<MissListPanel>();
  std::vector<MissListPanel::Line> lines;
  for (int i = 0; i < 12; ++i) lines.push_back({"Q" + std::to_string(i), "A" + std::to_string(i), ""});
  list->Open(lines);
  s.Step();
  EXPECT_EQ(ShownRows(s.H()).size(), 5u);
  EXPECT_EQ(s.H().Label("MissListPageText"), "1 / 3");
  EXPECT_FALSE(s.H().IsShown("MissListPreviousButton"));
  ASSERT_TRUE(s.Tap("MissListNextButton"));
  ASSERT_TRUE(s.Tap("MissListNextButton"));
  auto last = ShownRows(s.H());
  ASSERT_EQ(last.size(), 2u);
  EXPECT_EQ(last[1].question, "Q11");
  EXPECT_EQ(s.H().Label("MissListPageText"), "3 / 3");
  EXPECT_FALSE(s.H().IsShown("MissListNextButton"));
  ASSERT_TRUE(s.Tap("MissListPreviousButton"));
  EXPECT_EQ(ShownRows(s.H()).front().question, "Q5");
}

// The result with the list open, in both languages: the longest mascot message under the button, and
// long answers in the rows.
class StageMissesScreens : public ScreensInLanguage {};

TEST_P(StageMissesScreens, TheResultAndItsListFitTheirBoxes) {
  GameHarness::Options options;
  options.language = GetParam();
  // Seven questions each missed once (every other one by a wrong press, so the notes differ in
  // length) and then answered on the next beat: two pages, not cleared.
  std::string chart;
  for (int beat = 0; beat < 14; ++beat) chart += (beat ? "," : "") + std::to_string(2 + beat);
  Stage s(chart, options);
  SettingsData::Entity().selectedQuizType = 2;  // formulas to name: the longest answers
  ASSERT_TRUE(s.Load());
  s.StepUntilPlay();
  for (int pair = 0; pair < 7; ++pair) {
    if (pair % 2 == 0) {
      s.StepToClock(2.0f + 2.0f * static_cast<float>(pair));
      s.Press(false);
    }
    s.StepToClock(3.0f + 2.0f * static_cast<float>(pair));
    s.Press(true);
  }
  ASSERT_EQ(s.State(), Stage::Status::RESULT);
  s.StepSeconds(8.2f);
  ShootAndCheck(s.H(), std::string("stage_misses_") + GetParam() + "_result");
  ASSERT_TRUE(s.Tap("MissListButton"));
  EXPECT_EQ(s.H().Label("MissListPageText"), "1 / 2");
  ShootAndCheck(s.H(), std::string("stage_misses_") + GetParam() + "_list");
  ASSERT_TRUE(s.Tap("MissListNextButton"));
  ShootAndCheck(s.H(), std::string("stage_misses_") + GetParam() + "_list2");
}

INSTANTIATE_TEST_SUITE_P(Languages, StageMissesScreens, ::testing::Values("ja", "en"));

}  // namespace
}  // namespace zolvani::testing
