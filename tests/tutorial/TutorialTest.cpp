#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "GameHarness.h"
#include "SceneEdit.h"
#include "TutorialDriver.h"
#include "audio/SoundManager.h"
#include "core/Music.h"
#include "core/SettingsData.h"
#include "engine/audio/AudioSource.h"
#include "play/AnswerButtonEffects.h"
#include "text/LocalizeManager.h"
#include "tutorial/TutorialManager.h"

namespace zolvani::testing {
namespace {

// The tutorial on the game's own piece 0 and its chart, driven as a player would: taps on the
// speech bubble, presses of the answer buttons, and waiting while the demonstration runs.
class Tutorial : public ::testing::Test {
 protected:
  static constexpr float DT = 1.0f / 60.0f;

  void SetUp() override {
    SettingsData::Entity().isVibrationEnable = true;
    ASSERT_TRUE(h.LoadScene(TutorialManager::SCENE_NAME)) << h.Engine().LastError();
    h.Step(1);
  }

  TutorialManager& Tm() { return TutorialOf(h); }
  int Index() { return Tm().NextStep(); }
  const std::string& Sentence(int n) { return LocalizeManager::GetTutorialSentence(n); }
  std::string Said() { return h.Label("HiyokoText"); }
  void TapBubble() { ASSERT_TRUE(h.Tap("HiyokoBubble")); }
  void Press(const char* option) { ASSERT_TRUE(h.Tap(option)); }
  bool MusicPlaying() {
    Music* piece = Tm().GetMusic();
    auto* source = piece ? piece->GetObject().GetComponent<engine::AudioSource>() : nullptr;
    return source && source->IsPlaying();
  }
  // Steps until the script reaches `index` by itself; false if it does not within `limit` seconds.
  bool WaitFor(int index, float limit) {
    for (int i = 0; i < static_cast<int>(limit / DT) && Index() < index; ++i) h.Step(1, DT);
    return Index() >= index;
  }
  void AdvanceTo(int index) { ASSERT_EQ(DriveTutorial(h, index), index); }
  // The ice cream halted at "JustPointNavi": the one whose area overlaps it.
  int PointAtNavi() {
    auto* navi = h.Find("JustPointNavi")->GetComponent<engine::Collider2D>();
    for (int i = 0; i < Tm().Demonstration().Count(); ++i)
      if (engine::Object* p = Tm().Demonstration().Target(i))
        if (p->GetComponent<engine::Collider2D>()->Overlaps(*navi)) return i;
    return -1;
  }
  // The wrong answer (always on the second button) shows the hint of `index`; the right one shows the
  // next question with its answer on the first button and forwards at once.
  void AnswerWrongThenRight(int index, const char* nextQuestion, const std::string& first,
                            const std::string& second) {
    ASSERT_EQ(Index(), index);
    Press("Option2");
    EXPECT_EQ(Said(), Sentence(index));
    EXPECT_EQ(Index(), index);
    Press("Option1");
    EXPECT_EQ(Said(), Sentence(index + 1));
    EXPECT_EQ(Index(), index + 2);
    EXPECT_EQ(h.Label("Question"), nextQuestion);
    EXPECT_EQ(h.Label("Option1"), first);
    EXPECT_EQ(h.Label("Option2"), second);
  }
  float PointX(int i) { return Tm().Demonstration().Target(i)->WorldPosition().x; }

  GameHarness h;
};

TEST_F(Tutorial, FirstScreenIsTheGreetingWithTheBlinkingPromptAndEverythingElseHidden) {
  EXPECT_EQ(Said(), Sentence(0));
  EXPECT_FALSE(Sentence(0).empty());
  EXPECT_EQ(Index(), 1);
  for (const char* hidden :
       {"Option1", "Option2", "QuestionWindow", "TargetPointRow", "VitalGagePanel", "MeterAttentionWindow"})
    EXPECT_FALSE(h.IsShown(hidden)) << hidden;
  EXPECT_EQ(h.Label("ClearText"), LocalizeManager::GetClearText());
  EXPECT_EQ(h.Label("PauseButtonText"), LocalizeManager::GetBackText());
  EXPECT_EQ(h.Label("Option1"), LocalizeManager::GetHydrogenElement());
  EXPECT_EQ(h.Label("Option2"), LocalizeManager::GetHeliumElement());
  EXPECT_EQ(h.Scale("RhythmGood"), (engine::Vec3{0, 0, 0}));
  EXPECT_FALSE(MusicPlaying());
  // The prompt: shown 0.3 s, hidden 0.3 s, again and again.
  const bool expected[] = {true, false, true, false};
  for (bool shown : expected) {
    EXPECT_EQ(h.IsShown("MessagePrompt"), shown);
    h.StepSeconds(0.3f);
  }
}

TEST_F(Tutorial, TapsSpaceAndEnterForwardButOnlyOneStepEach) {
  TapBubble();
  EXPECT_EQ(Said(), Sentence(1));
  ASSERT_TRUE(h.Tap("MessageTapArea"));
  EXPECT_EQ(Said(), Sentence(2));
  h.Key("Space");
  h.Step(1);
  EXPECT_EQ(Said(), Sentence(3));
  EXPECT_TRUE(h.IsShown("QuestionWindow"));
  EXPECT_TRUE(h.IsShown("Option1"));
  EXPECT_TRUE(h.IsShown("Option2"));
  EXPECT_EQ(h.Label("Question"), "H");
  h.Key("Return");
  h.Step(1);
  EXPECT_EQ(Said(), Sentence(4));
  EXPECT_EQ(Index(), 5);
}

// A tap anywhere on the speech bubble or the play field goes on; the buttons keep their own presses.
TEST_F(Tutorial, TheTapAreaCoversTheBubbleAndTheFieldButNoButton) {
  AdvanceTo(15);  // everything shown: the question, the answers, the lane and the meter
  auto buttonAt = [&](engine::Vec2 p) {
    engine::Button* b = h.Engine().ButtonAt(p);
    return b ? b->GetObject().Name() : std::string("nothing");
  };
  // The bubble's body is the picture less its tail: 28 of its 210 px at the top.
  const engine::Rect bubble = h.Find("HiyokoBubble")->ScreenRect();
  const float bodyTop = bubble.Top() - bubble.h * 28 / 210, inset = 24;
  const engine::Vec2 onBubble[] = {{bubble.Left() + inset, bodyTop - inset},
                                   {bubble.Right() - inset, bodyTop - inset},
                                   {bubble.Left() + inset, bubble.Bottom() + inset},
                                   {bubble.Right() - inset, bubble.Bottom() + inset}};
  for (engine::Vec2 p : onBubble) EXPECT_EQ(buttonAt(p), "MessageTapArea") << p.x << "," << p.y;
  for (const char* field : {"TargetPointRow", "VitalGagePanel", "JustPoint"}) {
    const engine::Rect r = h.Find(field)->ScreenRect();
    EXPECT_EQ(buttonAt({r.cx, r.cy}), "MessageTapArea") << field;
  }
  for (const char* button : {"Option1", "Option2", "PauseButton"}) {
    const engine::Rect r = h.Find(button)->ScreenRect();
    for (engine::Vec2 p : {engine::Vec2{r.cx, r.cy}, engine::Vec2{r.cx, r.Top() - 4}})
      EXPECT_EQ(buttonAt(p), button) << button;
  }
}

// Where a sentence sends the eye ("shown below", "my face down below", "up top"), the thing is: the
// bubble stands above or below it, clear of the header, and a tap on it still goes on.
TEST_F(Tutorial, WhatASentencePointsAtIsWhereItSays) {
  struct Case {
    int sentence;
    const char* thing;
    bool below;
  };
  const Case cases[] = {{3, "QuestionWindow", true},
                        {7, "JustPoint", true},
                        {9, "JustPoint", true},
                        {14, "VitalGagePanel", false},
                        {17, "QuestionWindow", true}};
  for (const Case& c : cases) {
    AdvanceTo(c.sentence + 1);
    ASSERT_EQ(Said(), Sentence(c.sentence));
    ASSERT_TRUE(h.IsShown(c.thing)) << c.thing;
    const engine::Rect bubble = h.Find("HiyokoBubble")->ScreenRect();
    const engine::Rect thing = h.Find(c.thing)->ScreenRect();
    if (c.below)
      EXPECT_LT(thing.cy, bubble.Bottom())
          << "sentence " << c.sentence << ": " << c.thing << " below the bubble";
    else
      EXPECT_GT(thing.cy, bubble.Top())
          << "sentence " << c.sentence << ": " << c.thing << " above the bubble";
    EXPECT_LE(bubble.Top(), h.Find("Header")->ScreenRect().Bottom()) << "sentence " << c.sentence;
    engine::Button* tapped = h.Engine().ButtonAt({bubble.cx, bubble.cy});
    EXPECT_EQ(tapped ? tapped->GetObject().Name() : "nothing", "MessageTapArea") << "sentence " << c.sentence;
  }
}

TEST_F(Tutorial, FirstQuestionIgnoresEarlyPressesShakesHeliumAndTakesHydrogen) {
  AdvanceTo(4);
  // Step 4 not yet forwarded: even the right answer does nothing.
  Press("Option1");
  h.StepSeconds(0.6f);
  EXPECT_EQ(Index(), 4);
  EXPECT_EQ(Said(), Sentence(3));
  EXPECT_NEAR(h.Scale("Option1").x, AnswerButtonEffects::REST_SCALE, 1e-4f) << "no bounce";
  EXPECT_EQ(h.Device().vibrations, 0);

  TapBubble();
  EXPECT_EQ(Said(), Sentence(4));
  EXPECT_FALSE(h.IsShown("MessagePrompt")) << "no tap is awaited";
  TapBubble();
  EXPECT_EQ(Index(), 5) << "taps wait for the answer";

  const engine::Vec3 rest = h.Find("Option2")->LocalPosition();
  h.Key("J");  // Helium
  h.Step(3);
  EXPECT_EQ(Said(), Sentence(5));
  EXPECT_NE(h.Find("Option2")->LocalPosition(), rest) << "the wrong button shakes";
  EXPECT_EQ(Index(), 5);
  h.StepSeconds(1.1f);
  EXPECT_EQ(h.Find("Option2")->LocalPosition(), rest);

  h.Key("F");  // Hydrogen
  h.Step(1);
  EXPECT_EQ(Said(), Sentence(6));
  EXPECT_EQ(Index(), 7);
  EXPECT_EQ(h.Label("Question"), "B");
  EXPECT_EQ(h.Label("Option1"), LocalizeManager::GetBoronElement());
  EXPECT_EQ(h.Label("Option2"), LocalizeManager::GetCarbonElement());
  EXPECT_EQ(h.Device().vibrations, 1);
  EXPECT_EQ(h.Find("JustPoint")->GetComponent<engine::Animator>()->TriggerCount("Run"), 1);
  EXPECT_TRUE(h.IsShown("MessagePrompt")) << "the prompt is back";
  h.StepSeconds(0.6f);
  EXPECT_NEAR(h.Scale("Option1").x, 0.9f, 1e-4f) << "the right button bounces and settles at 0.9";
}

TEST_F(Tutorial, WithoutVibrationTheRightAnswersDoNotVibrate) {
  SettingsData::Entity().isVibrationEnable = false;
  AdvanceTo(14);
  EXPECT_EQ(h.Device().vibrations, 0);
}

TEST_F(Tutorial, TheDemonstrationPlaysFourSecondsThenHaltsAtTheNaviWithPointOne) {
  AdvanceTo(7);
  TapBubble();  // step 7: the lane and its ice creams
  EXPECT_TRUE(h.IsShown("TargetPointRow"));
  EXPECT_TRUE(h.IsShown("JustPoint"));
  const auto& zones = Tm().GetMusic()->zones;
  ASSERT_GE(zones.size(), 5u);
  ASSERT_EQ(Tm().Demonstration().Count(), static_cast<int>(zones.size()));
  for (int i = 0; i < Tm().Demonstration().Count(); ++i)
    ASSERT_NE(Tm().Demonstration().Target(i), nullptr) << i;
  const float justX = h.Find("JustPoint")->WorldPosition().x;
  for (int i : {0, 1, 4}) EXPECT_NEAR(PointX(i), justX + 2.5f * zones[i].just, 1e-4f) << i;
  const float startX1 = PointX(1);

  TapBubble();  // step 8: four seconds of song, the sentence of step 7 stays
  EXPECT_EQ(Said(), Sentence(7));
  h.Step(1);
  EXPECT_TRUE(MusicPlaying());
  h.StepSeconds(1);
  TapBubble();
  EXPECT_EQ(Index(), 9) << "taps wait for the demonstration";
  ASSERT_TRUE(WaitFor(10, 3.5f));
  EXPECT_EQ(Said(), Sentence(9));
  EXPECT_FALSE(MusicPlaying());
  EXPECT_NEAR(startX1 - PointX(1), 2.5f * 4.0f, 2.5f * 2 * DT) << "2.5 units a second for 4 s";
  EXPECT_FALSE(Tm().Demonstration().IsLive(0)) << "point 0 went by";
  EXPECT_FLOAT_EQ(Tm().Vital(), 0) << "never below 0";

  TapBubble();  // step 10: the song until an ice cream meets the navi; step 9's sentence stays
  EXPECT_EQ(Said(), Sentence(9));
  ASSERT_TRUE(WaitFor(12, 3));
  EXPECT_EQ(Said(), Sentence(11));
  EXPECT_EQ(PointAtNavi(), 1);
  EXPECT_FALSE(MusicPlaying());
  const float halted = PointX(1);
  h.StepSeconds(1);
  EXPECT_FLOAT_EQ(PointX(1), halted) << "the demonstration stays stopped";
  TapBubble();
  EXPECT_EQ(Index(), 12);
}

TEST_F(Tutorial, SecondAndThirdQuestionsFeedTheMascotAndTheMeterFallsInBetween) {
  AdvanceTo(12);
  AnswerWrongThenRight(12, "F", LocalizeManager::GetFluorineElement(), LocalizeManager::GetNeonElement());
  EXPECT_EQ(Tm().Demonstration().Target(1), nullptr) << "point 1 is eaten";
  EXPECT_EQ(h.Scale("RhythmGood"), (engine::Vec3{1, 1, 1})) << "the cheer pops up";
  EXPECT_FALSE(h.Label("RhythmGood").empty());
  EXPECT_FLOAT_EQ(Tm().Vital(), 0) << "eating point 1 is no miss";

  TapBubble();  // step 14: the meter at half
  EXPECT_TRUE(h.IsShown("VitalGagePanel"));
  EXPECT_FLOAT_EQ(Tm().Vital(), 25);
  EXPECT_FLOAT_EQ(h.Fill("NonVitalGage"), 0.5f);

  TapBubble();  // step 15: six seconds of song with the meter framed
  EXPECT_TRUE(h.IsShown("MeterAttentionWindow"));
  EXPECT_EQ(Said(), Sentence(14));
  ASSERT_TRUE(WaitFor(17, 6.5f));
  EXPECT_EQ(Said(), Sentence(16));
  EXPECT_FALSE(h.IsShown("MeterAttentionWindow"));
  EXPECT_FLOAT_EQ(Tm().Vital(), 23) << "points 2 and 3 went by uneaten";
  EXPECT_FLOAT_EQ(h.Fill("NonVitalGage"), (50 - 23) / 50.0f);

  TapBubble();
  TapBubble();  // step 18: until the next ice cream meets the navi
  ASSERT_TRUE(WaitFor(20, 5));
  EXPECT_EQ(Said(), Sentence(19));
  EXPECT_EQ(PointAtNavi(), 4);

  AnswerWrongThenRight(20, "Al", LocalizeManager::GetAluminumElement(), LocalizeManager::GetSiliconElement());
  EXPECT_EQ(Tm().Demonstration().Target(4), nullptr);
  EXPECT_FLOAT_EQ(Tm().Vital(), 24) << "the meter rose";
  h.StepSeconds(2);
  EXPECT_FLOAT_EQ(Tm().Vital(), 24) << "the demonstration stays stopped after the last question";
}

TEST_F(Tutorial, TheTitleOpensFourSecondsAfterTheLastWordWhateverThePlayerDoes) {
  AdvanceTo(23);
  TapBubble();
  EXPECT_EQ(Said(), Sentence(23));
  EXPECT_FALSE(h.IsShown("MessagePrompt"));
  h.StepSeconds(1);
  TapBubble();
  Press("Option1");
  EXPECT_EQ(Index(), 24);
  EXPECT_EQ(Said(), Sentence(23));
  h.StepSeconds(2.8f);
  EXPECT_EQ(h.SceneName(), TutorialManager::SCENE_NAME);
  h.StepSeconds(0.3f);
  EXPECT_EQ(h.SceneName(), "Title");
}

// The back button, pressed at any point of the script, leaves for the title two seconds later and
// nothing of the script moves meanwhile.
class TutorialBack : public Tutorial, public ::testing::WithParamInterface<int> {};

TEST_P(TutorialBack, LeavesForTheTitleTwoSecondsLater) {
  AdvanceTo(GetParam());
  auto* sm = h.Find("SoundManager")->GetComponent<SoundManager>();
  const int decide = sm->EffectsSource()->OneShotCount(sm->musicDecideSE);
  const std::string said = Said();
  const int index = Index();
  h.Key("Escape");
  h.Step(1);
  EXPECT_EQ(sm->EffectsSource()->OneShotCount(sm->musicDecideSE), decide + 1);
  ASSERT_TRUE(h.Click("PauseButton"));  // a second press starts nothing more
  EXPECT_EQ(sm->EffectsSource()->OneShotCount(sm->musicDecideSE), decide + 1);
  // The button blinks: full size, then gone, every 0.15 s.
  EXPECT_EQ(h.Scale("PauseButton"), (engine::Vec3{1, 1, 1}));
  h.StepSeconds(0.16f);
  EXPECT_EQ(h.Scale("PauseButton"), (engine::Vec3{0, 0, 0}));
  TapBubble();
  // Pressed by their handlers: at some steps the buttons are not shown yet.
  h.Click("Option1");
  h.Click("Option2");
  h.Step(1);
  Tm().OnReturnButtonOnPausePanel();
  EXPECT_EQ(Said(), said);
  EXPECT_EQ(Index(), index);
  h.StepSeconds(1.7f);
  EXPECT_EQ(h.SceneName(), TutorialManager::SCENE_NAME);
  h.StepSeconds(0.2f);
  EXPECT_EQ(h.SceneName(), "Title");
}

INSTANTIATE_TEST_SUITE_P(Steps, TutorialBack, ::testing::Values(1, 5, 9, 11, 12, 16, 19, 24));

TEST_F(Tutorial, ClosingTheConfirmationWithoutAPanelShowsTheBackButtonAgain) {
  ASSERT_EQ(h.Find("ConfirmQuitPanel"), nullptr) << "the back button leaves at once, without asking";
  h.Find("PauseButton")->SetActive(false);
  Tm().OnReturnButtonOnPausePanel();
  EXPECT_TRUE(h.IsShown("PauseButton"));
  EXPECT_EQ(h.SceneName(), TutorialManager::SCENE_NAME);
}

// A chart too short for the script: the demonstration goes on without the missing ice creams,
// says why once, and the tutorial still ends at the title.
TEST(TutorialChart, TooFewBeatsStillLeadToTheTitle) {
  for (const char* chart : {"2.070,5.949", "", "not a chart"}) {
    SCOPED_TRACE(chart);
    TempDir root;
    std::filesystem::create_directories(root.Path() + "/JustPoint");
    std::ofstream(root.Path() + "/JustPoint/Music_0.txt") << chart;
    GameHarness::Options options;
    options.extraRoots = {root.Path()};
    GameHarness h(options);
    ASSERT_TRUE(h.LoadScene(TutorialManager::SCENE_NAME)) << h.Engine().LastError();
    h.Step(1);
    ASSERT_EQ(DriveTutorial(h, 24), 24);
    h.StepSeconds(4.1f);
    EXPECT_EQ(h.SceneName(), "Title");
    // The chart's own reader may say what it found; the tutorial says, once, what it lacks.
    const auto& errors = h.Device().errors;
    EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                            [](const std::string& e) { return e.find("tutorial") != std::string::npos; }),
              1)
        << ::testing::PrintToString(errors);
  }
}

// A damaged scene file without a piece the script relies on is refused, naming the piece, rather
// than leaving the player on a script that waits for ever.
TEST(TutorialScene, AMissingPieceIsNamedWhenTheSceneLoads) {
  for (const char* missing : {"JustPointNavi", "MessagePrompt", "Option2", "NonVitalGage"}) {
    SCOPED_TRACE(missing);
    nlohmann::json scene = ShippedSceneJson(TutorialManager::SCENE_NAME);
    DropObject(scene["objects"], missing);
    TempDir root;
    std::filesystem::create_directories(root.Path() + "/scenes");
    std::ofstream(root.Path() + "/scenes/Tutorial.json") << scene.dump();
    GameHarness::Options options;
    options.extraRoots = {root.Path()};
    GameHarness h(options);
    EXPECT_FALSE(h.LoadScene(TutorialManager::SCENE_NAME));
    EXPECT_NE(h.Engine().LastError().find(missing), std::string::npos) << h.Engine().LastError();
  }
}

}  // namespace
}  // namespace zolvani::testing
