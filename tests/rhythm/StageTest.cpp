#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "StageFixture.h"
#include "audio/SoundManager.h"
#include "core/PrefsKeys.h"
#include "engine/Widgets.h"
#include "engine/audio/AudioSource.h"
#include "play/TargetPoint.h"
#include "text/LocalizeManager.h"

namespace zolvani::testing {
namespace {

using Status = AbstractGameManager::GAME_STATUS;

int Triggers(GameHarness& h, const std::string& object, const std::string& trigger) {
  auto* o = h.Find(object);
  auto* a = o ? o->GetComponent<engine::Animator>() : nullptr;
  return a ? a->TriggerCount(trigger) : -1;
}

TEST(Stage, SceneHoldsEverythingTheManagerLooksUp) {
  Stage s("2.0,3.0");
  ASSERT_TRUE(s.Load()) << s.H().Engine().LastError();
  s.H().Step(1);
  for (const char* name : {"GameManager",
                           "SoundManager",
                           "CollapseInit",
                           "PauseButton",
                           "PausePanel",
                           "PausePanel_ReturnButtonText",
                           "PausePanel_FinishButtonText",
                           "VitalGagePanel",
                           "NonVitalGage",
                           "ClearText",
                           "HiyokoText",
                           "Question",
                           "CurrentCombo",
                           "RhythmGood",
                           "MusicTitleGame",
                           "QuizTypeGame",
                           "JustPoint",
                           "TargetPointRow",
                           "ResultPanel",
                           "ResultSkipButton",
                           "ResultScoreText",
                           "ResultScoreValue",
                           "ResultComboText",
                           "ResultComboValue",
                           "VitalGageResultPanel",
                           "NonVitalGageResult",
                           "ResultClearText",
                           "MusicTitle",
                           "QuizType",
                           "HiyokoResult",
                           "HiyokoResultText",
                           "MessagePenguinResultPanel",
                           "StageSelectButton",
                           "StageSelectButtonText",
                           "RetryButton",
                           "RetryButtonText",
                           "AdInterstitial"})
    EXPECT_NE(s.H().Find(name), nullptr) << name;
  EXPECT_GE(s.H().Engine().FindWithTag("Option").size(), 2u);
  // Start state.
  for (const char* hidden : {"PauseButton", "PausePanel", "ResultSkipButton", "ResultScoreText",
                             "ResultScoreValue", "ResultComboText", "ResultComboValue", "StageSelectButton",
                             "RetryButton", "MessagePenguinResultPanel", "VitalGageResultPanel"})
    EXPECT_FALSE(s.H().IsShown(hidden)) << hidden;
  EXPECT_FLOAT_EQ(s.H().Fill("NonVitalGage"), 0.8f);
  EXPECT_EQ(s.H().Scale("CurrentCombo"), (engine::Vec3{0, 0, 0}));
  EXPECT_EQ(s.H().Scale("RhythmGood"), (engine::Vec3{0, 0, 0}));
  EXPECT_EQ(s.H().Label("HiyokoText"), LocalizeManager::GetInitHiyokoText());
  EXPECT_EQ(s.H().Label("ClearText"), LocalizeManager::GetClearText());
  EXPECT_EQ(s.H().Label("RetryButtonText"), LocalizeManager::GetRetryText());
  EXPECT_EQ(s.H().Label("MusicTitleGame"), LocalizeManager::GetMusicName(0));
  EXPECT_EQ(s.H().Label("Question"), s.Gm().quizList.at(0).sentence);
  EXPECT_FALSE(s.H().Label("QuizTypeGame").empty());
  EXPECT_EQ(s.H().Label("QuizType"), s.H().Label("QuizTypeGame"));
}

TEST(Stage, TargetPointsStartTwiceTheirBeatRightOfTheJustPointAndKeepTheirSpacing) {
  Stage s("1.0,1.3");
  ASSERT_TRUE(s.Load());
  s.H().Step(1);
  auto& gm = s.Gm();
  ASSERT_EQ(gm.lane.Count(), 2);
  const float justX = s.H().WorldPosition("JustPoint").x;
  auto x = [&](int i) { return gm.lane.Target(i)->WorldPosition().x; };
  EXPECT_NEAR(x(0) - justX, 2.0f, 1e-4);
  EXPECT_NEAR(x(1) - justX, 2.6f, 1e-4);
  EXPECT_EQ(gm.lane.Target(0)->LocalScale(), (engine::Vec3{1.5f, 1.5f, 1}));
  EXPECT_EQ(gm.lane.Target(0)->Parent(), s.H().Find("TargetPointRow"));
  s.StepUntilPlay();
  s.StepToClock(0.5f);
  EXPECT_NEAR(x(1) - x(0), 0.6f, 1e-3);
  EXPECT_NEAR(x(0) - justX, 2.0f - 2.0f * s.Gm().collapseTime, 1e-3);
}

TEST(Stage, CountdownWithInitTimeSix) {
  Stage s("20");
  ASSERT_TRUE(s.Load());
  // Seconds from the scene's start at which the label changes, and what it then shows.
  std::vector<std::pair<float, std::string>> seen;
  std::string last;
  bool pauseShown = false;
  float playAt = -1;
  for (int frame = 1; frame <= 6 * 60 && playAt < 0; ++frame) {
    s.H().Step(1, Stage::DT);
    std::string now = s.H().Label("CollapseInit");
    if (now != last) {
      seen.emplace_back(frame * Stage::DT, now);
      last = now;
    }
    if (s.Playing()) {
      playAt = frame * Stage::DT;
      pauseShown = s.H().IsShown("PauseButton");
    } else {
      EXPECT_FALSE(s.H().IsShown("PauseButton"));
    }
  }
  ASSERT_EQ(seen.size(), 4u);
  const char* texts[] = {"3", "2", "1", "Go!"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(seen[i].second, texts[i]);
    EXPECT_NEAR(seen[i].first, 1.0f + i, Stage::DT * 1.01f) << texts[i];
  }
  EXPECT_NEAR(playAt, 5.0f, Stage::DT * 1.01f);
  EXPECT_TRUE(pauseShown);
  EXPECT_EQ(s.H().Scale("CollapseInit"), (engine::Vec3{0, 0, 0}));
}

TEST(Stage, CountdownBelowFiveShowsANumberInTheFirstFrame) {
  Stage s("20");
  ASSERT_TRUE(s.Load());
  s.Gm().initTime = 4.5f;
  s.H().Step(1);
  EXPECT_EQ(s.H().Label("CollapseInit"), "3");
  // One row per frame even when a frame crosses several thresholds: the second row, showing what
  // is left of the countdown then (1.48 s, so 0).
  s.H().Step(1, 3.0f);
  EXPECT_EQ(s.H().Label("CollapseInit"), "0");
  EXPECT_TRUE(s.Gm().flag3);
  EXPECT_FALSE(s.Gm().flag2);
  EXPECT_EQ(s.Gm().GetGameStatus(), Status::INIT);
}

TEST(Stage, EveryBeatHitClearsPerfectlyAndStoresOnce) {
  Stage s("2.0,2.5,3.0,3.5");
  ASSERT_TRUE(s.Load());
  s.StepUntilPlay();
  auto& gm = s.Gm();
  for (float t : {2.0f, 2.5f, 3.0f, 3.5f}) {
    s.StepToClock(t);
    s.Press(true);
  }
  EXPECT_EQ(gm.scoreValue, 4);
  EXPECT_EQ(gm.GetGameStatus(), Status::RESULT);  // ends in the frame of the last hit
  EXPECT_NEAR(gm.vitalValue, 50.0f, 1e-4);
  EXPECT_NEAR(s.H().Fill("NonVitalGage"), 0.0f, 1e-5);
  EXPECT_EQ(s.H().Label("Question"), "");
  EXPECT_EQ(s.H().Label("OptionLeft"), "");
  EXPECT_EQ(gm.currentComboValue, 4);
  EXPECT_EQ(s.H().Label("CurrentCombo"), "4 Combo!");
  auto& prefs = s.H().Prefs();
  const std::string daily = PrefsKeys::DailyToday(1), total = PrefsKeys::Total(1);
  EXPECT_EQ(prefs.GetInt(daily), 4);
  EXPECT_EQ(prefs.GetInt(total), 4);

  s.H().StepSeconds(8.2f);  // the whole result timeline
  EXPECT_EQ(s.H().Label("ResultScoreValue"), "4/4");
  EXPECT_EQ(s.H().Label("ResultComboValue"), "4");
  EXPECT_NEAR(s.H().Fill("NonVitalGageResult"), 0.0f, 1e-5);
  EXPECT_EQ(s.H().Label("HiyokoResultText"), LocalizeManager::GetResultPerfectText());
  EXPECT_EQ(Triggers(s.H(), "HiyokoResult", "Happy"), 2);  // the timeline and its completion both judge
  EXPECT_TRUE(s.H().IsShown("RetryButton"));
  EXPECT_TRUE(s.H().IsShown("StageSelectButton"));
  EXPECT_FALSE(s.H().IsShown("ResultSkipButton"));
  EXPECT_EQ(s.H().WorldPosition("ResultPanel"), (engine::Vec3{0, 0, 0}));
  EXPECT_EQ(prefs.GetInt(PrefsKeys::MusicUnlock(9)), 1);  // 9 follows 0 in the unlock order
  EXPECT_EQ(prefs.GetInt(PrefsKeys::MusicUnlockPerform(9)), 1);
  EXPECT_EQ(prefs.GetInt(PrefsKeys::ALREADY_REVIEW), 1);
  // Counted once, and the store holds it all after a restart.
  s.H().ReopenPrefs();
  EXPECT_EQ(s.H().Prefs().GetInt(daily), 4);
  EXPECT_EQ(s.H().Prefs().GetInt(total), 4);
  EXPECT_EQ(s.H().Prefs().GetInt(PrefsKeys::MusicUnlock(9)), 1);
  EXPECT_EQ(s.H().Prefs().GetInt(PrefsKeys::ALREADY_REVIEW), 1);
}

TEST(Stage, MissesTakeTheGaugeToZeroAndAHitBringsItBack) {
  Stage s("2.0,3.0,4.0,5.0");
  ASSERT_TRUE(s.Load());
  s.StepUntilPlay();
  auto& gm = s.Gm();
  // Each target is missed once it has left the area, just after its window.
  const float expected[] = {5, 0, 0};
  for (int i = 0; i < 3; ++i) {
    s.StepToClock(2.0f + i + 0.2f);
    EXPECT_EQ(gm.lane.ResolvedCount(), i) << "not missed before its window has closed";
    s.StepToClock(2.0f + i + 0.3f);
    EXPECT_EQ(gm.lane.ResolvedCount(), i + 1);
    EXPECT_FLOAT_EQ(gm.vitalValue, expected[i]);
  }
  EXPECT_FLOAT_EQ(s.H().Fill("NonVitalGage"), 1.0f);
  EXPECT_EQ(gm.scoreValue, 0);
  EXPECT_EQ(s.H().Label("Question"), gm.quizList[0].sentence);  // the same question stays up
  s.StepToClock(5.0f);
  s.Press(true);
  EXPECT_FLOAT_EQ(gm.vitalValue, 10.0f);
  EXPECT_EQ(gm.GetGameStatus(), Status::RESULT);
  // A missed target keeps sliding and is destroyed at the end of its motion, uncounted.
  s.H().StepSeconds(3);
  EXPECT_EQ(gm.lane.ResolvedCount(), 4);
  EXPECT_EQ(gm.lane.Target(0), nullptr);
}

TEST(Stage, LastTargetEndingInsideTheAreaIsMissedOnce) {
  // Motions shorter than the area: they end (and are destroyed) inside it.
  Stage s("0.1,0");
  ASSERT_TRUE(s.Load());
  s.StepUntilPlay();
  s.H().StepSeconds(1);
  EXPECT_EQ(s.Gm().lane.ResolvedCount(), 2);
  EXPECT_EQ(s.Gm().GetGameStatus(), Status::RESULT);
}

TEST(Stage, RightAnswerOffTheBeatAndWrongAnswerOnTheBeat) {
  Stage s("2.0,3.0");
  ASSERT_TRUE(s.Load());
  s.StepUntilPlay();
  auto& gm = s.Gm();
  // Build a combo first.
  s.StepToClock(2.0f);
  s.Press(true);
  ASSERT_EQ(gm.currentComboValue, 1);
  const std::string question = s.H().Label("Question");
  const int runs = Triggers(s.H(), "JustPoint", "Run");

  s.StepToClock(2.6f);  // between windows
  s.Press(true);
  EXPECT_EQ(s.H().Label("HiyokoText"), LocalizeManager::GetIncorrectRhythmText());
  EXPECT_EQ(Triggers(s.H(), "JustPoint", "Run"), runs + 1);
  EXPECT_EQ(gm.currentComboValue, 0);
  EXPECT_EQ(gm.maxComboValue, 1);
  EXPECT_FLOAT_EQ(gm.vitalValue, 30.0f);
  EXPECT_EQ(s.H().Label("Question"), question);

  s.StepToClock(2.9f);  // inside the second window, wrong button
  s.Press(false);
  EXPECT_EQ(s.H().Label("HiyokoText"), LocalizeManager::GetIncorrectAnswerText());
  EXPECT_EQ(Triggers(s.H(), "JustPoint", "Run"), runs + 1);
  EXPECT_EQ(gm.lane.ResolvedCount(), 1);
  EXPECT_NE(gm.lane.Target(1), nullptr);
  s.Press(true);  // still in the window: a hit
  EXPECT_EQ(gm.scoreValue, 2);
  EXPECT_EQ(gm.lane.ResolvedCount(), 2);
}

TEST(Stage, PressesInAnOverlapGoToTheEarlierWindow) {
  Stage s("1.0,1.3");
  ASSERT_TRUE(s.Load());
  s.StepUntilPlay();
  auto& gm = s.Gm();
  s.StepToClock(1.15f);
  s.Press(true);
  EXPECT_EQ(gm.scoreValue, 1);
  EXPECT_EQ(gm.lane.Target(0), nullptr);
  EXPECT_NE(gm.lane.Target(1), nullptr);
  const std::string speech = s.H().Label("HiyokoText");
  // Still inside window 0, whose target is gone: nothing at all happens.
  s.Press(true);
  EXPECT_EQ(gm.scoreValue, 1);
  EXPECT_EQ(gm.currentComboValue, 1);
  EXPECT_EQ(s.H().Label("HiyokoText"), speech);
  s.StepToClock(1.25f);
  s.Press(true);
  EXPECT_EQ(gm.scoreValue, 2);
}

TEST(Stage, PauseAndResumeKeepClockAndLaneAligned) {
  Stage s("3.0");
  ASSERT_TRUE(s.Load());
  s.StepUntilPlay();
  auto& gm = s.Gm();
  s.StepToClock(2.5f);  // one unit from the just point
  const float justX = s.H().WorldPosition("JustPoint").x;
  engine::Object& target = *gm.lane.Target(0);
  const float clock = gm.collapseTime;
  const float gap = target.WorldPosition().x - justX;
  EXPECT_NEAR(gap, 1.0f, 0.05f);
  s.H().Key("Escape");
  EXPECT_EQ(gm.GetGameStatus(), Status::STOP);
  EXPECT_TRUE(s.H().IsShown("PausePanel"));
  EXPECT_FALSE(s.H().IsShown("PauseButton"));
  s.H().StepSeconds(2);
  EXPECT_FLOAT_EQ(gm.collapseTime, clock);
  EXPECT_FLOAT_EQ(target.WorldPosition().x - justX, gap);
  s.Press(true);  // answers are ignored while paused
  EXPECT_EQ(gm.scoreValue, 0);
  ASSERT_TRUE(s.H().Tap("PausePanel_ReturnButton"));
  EXPECT_EQ(gm.GetGameStatus(), Status::PLAY);
  EXPECT_FALSE(s.H().IsShown("PausePanel"));
  EXPECT_TRUE(s.H().IsShown("PauseButton"));
  s.StepToClock(3.0f);
  EXPECT_NEAR(target.WorldPosition().x, justX, 2 * Stage::DT * 2.0f);
  s.Press(true);
  EXPECT_EQ(gm.scoreValue, 1);
}

TEST(Stage, FocusLossPausesPlayButNotTheCountdown) {
  Stage s("8.0");
  ASSERT_TRUE(s.Load());
  s.H().StepSeconds(2);
  s.H().AppPause(true);
  EXPECT_EQ(s.Gm().GetGameStatus(), Status::INIT);
  EXPECT_FALSE(s.H().IsShown("PausePanel"));
  s.H().AppPause(false);
  s.StepUntilPlay();
  ASSERT_TRUE(s.Playing());
  s.H().AppPause(true);
  EXPECT_EQ(s.Gm().GetGameStatus(), Status::STOP);
  EXPECT_TRUE(s.H().IsShown("PausePanel"));
  s.H().AppPause(false);  // coming back does nothing by itself
  EXPECT_EQ(s.Gm().GetGameStatus(), Status::STOP);
}

TEST(Stage, QuitFromThePausePanelActsOnceAndCannotBeResumed) {
  Stage s("8.0");
  ASSERT_TRUE(s.Load());
  s.StepUntilPlay();
  auto* first = &s.Gm();
  s.H().Key("P");
  ASSERT_TRUE(s.H().Tap("PausePanel_StartAgainButton"));
  ASSERT_TRUE(s.H().Tap("PausePanel_FinishButton"));  // ignored: already leaving
  ASSERT_TRUE(s.H().Tap("PausePanel_ReturnButton"));  // ignored: stays stopped
  EXPECT_EQ(first->GetGameStatus(), Status::STOP);
  s.H().StepSeconds(1.1f);
  EXPECT_EQ(s.H().SceneName(), GameManager::SCENE_NAME);
  EXPECT_NE(&s.Gm(), first);  // started again
  EXPECT_EQ(s.Gm().GetGameStatus(), Status::INIT);
  EXPECT_EQ(s.H().Prefs().GetInt(PrefsKeys::Total(1)), 0);  // nothing stored
}

TEST(Stage, EmptyChartEndsAsSoonAsPlayStarts) {
  Stage s("");
  ASSERT_TRUE(s.Load());
  s.StepUntilPlay();
  EXPECT_EQ(s.Gm().GetGameStatus(), Status::RESULT);
  EXPECT_FALSE(s.H().IsShown("PauseButton"));
  EXPECT_TRUE(s.H().Prefs().HasKey(PrefsKeys::Total(1)));
  s.H().StepSeconds(8.2f);
  EXPECT_EQ(s.H().Label("ResultScoreValue"), "0/0");
  EXPECT_GE(Triggers(s.H(), "HiyokoResult", "Fail"), 1);
  EXPECT_EQ(s.H().Prefs().GetInt(PrefsKeys::MusicUnlock(9)), 0);
}

struct Band {
  float vital;
  bool cleared;
  const std::string& (*text)();
};

TEST(Stage, ResultBands) {
  const Band bands[] = {{35.0f, true, &LocalizeManager::GetResultGoodText},
                        {34.5f, false, &LocalizeManager::GetResultLittleMoreText},
                        {30.0f, false, &LocalizeManager::GetResultBadText},
                        {45.0f, true, &LocalizeManager::GetResultExcellentText}};
  for (const Band& band : bands) {
    Stage s("2.0,3.0");
    ASSERT_TRUE(s.Load());
    s.H().Step(1);
    auto& gm = s.Gm();
    gm.scoreValue = 1;  // not every target hit
    gm.vitalValue = band.vital;
    gm.JudgeResult();
    EXPECT_EQ(s.H().Label("HiyokoResultText"), band.text()) << band.vital;
    EXPECT_EQ(Triggers(s.H(), "HiyokoResult", "Happy"), band.cleared ? 1 : 0) << band.vital;
    EXPECT_EQ(Triggers(s.H(), "HiyokoResult", "Fail"), band.cleared ? 0 : 1) << band.vital;
    EXPECT_EQ(s.H().Prefs().GetInt(PrefsKeys::MusicUnlock(9)), band.cleared ? 1 : 0) << band.vital;
    EXPECT_TRUE(s.H().IsShown("MessagePenguinResultPanel"));
  }
}

TEST(Stage, UnlockingStopsAtTheLastPieceAndAtAnUnlockedOne) {
  Stage s("2.0");
  ASSERT_TRUE(s.Load());
  s.H().Step(1);
  auto& settings = SettingsData::Entity();
  auto& prefs = s.H().Prefs();
  settings.selectedMusicNo = settings.musicOrder.back();
  s.Gm().UnLockMusic();
  for (int n = 0; n < 14; ++n) EXPECT_FALSE(prefs.HasKey(PrefsKeys::MusicUnlock(n))) << n;
  settings.selectedMusicNo = 0;
  prefs.SetInt(PrefsKeys::MusicUnlock(9), 1);
  s.Gm().UnLockMusic();
  EXPECT_FALSE(prefs.HasKey(PrefsKeys::MusicUnlockPerform(9)));
}

TEST(Stage, SkipAtFourSecondsFinishesTheResultAtOnce) {
  Stage s("2.0,3.0");
  ASSERT_TRUE(s.Load());
  s.StepUntilPlay();
  s.StepToClock(2.0f);
  s.Press(true);  // one hit (+20), one miss (-10): gauge 20, overlay 0.6
  s.H().StepSeconds(1.5f);
  ASSERT_EQ(s.Gm().GetGameStatus(), Status::RESULT);
  s.H().StepSeconds(0.1f + 4.0f);
  EXPECT_TRUE(s.H().IsShown("ResultScoreValue"));
  EXPECT_FALSE(s.H().IsShown("VitalGageResultPanel"));
  auto* sounds = s.H().Find("SoundManager");
  ASSERT_NE(sounds, nullptr);
  auto& sm = *sounds->GetComponent<zolvani::SoundManager>();
  auto& effects = *sounds->GetComponent<engine::AudioSource>();
  EXPECT_EQ(effects.OneShotCount(sm.resultParameterDisplaySE), 2);  // score and combo, together at 3.5 s
  ASSERT_TRUE(s.H().Tap("ResultSkipButton"));
  auto& gm = s.Gm();
  // The skip cuts the steps still ahead: no display sound for the gauge, no charge sound, one jingle.
  EXPECT_EQ(effects.OneShotCount(sm.resultParameterDisplaySE), 2);
  EXPECT_EQ(effects.OneShotCount(sm.vitalAmountChargeSE), 0);
  EXPECT_EQ(effects.OneShotCount(sm.resultNotClearJingle), 1);
  EXPECT_EQ(gm.judgeCount, 1);
  EXPECT_TRUE(s.H().IsShown("VitalGageResultPanel"));
  EXPECT_NEAR(s.H().Fill("NonVitalGageResult"), gm.resultVitalFillAmount, 1e-6);
  EXPECT_NEAR(gm.resultVitalFillAmount, 0.6f, 1e-5);
  EXPECT_NEAR(s.H().Fill("NonVitalGage"), 0.6f, 1e-5);
  EXPECT_TRUE(s.H().IsShown("RetryButton"));
  EXPECT_TRUE(s.H().IsShown("StageSelectButton"));
  EXPECT_FALSE(s.H().IsShown("ResultSkipButton"));
  EXPECT_EQ(Triggers(s.H(), "HiyokoResult", "Fail"), 1);
  EXPECT_EQ(s.H().Engine().GetTweens().Count(), 0u);
  s.H().StepSeconds(5);
  EXPECT_EQ(gm.judgeCount, 1);
}

TEST(Stage, ResultButtonsComeEightSecondsAfterTheResultBegan) {
  Stage s("2.0");
  ASSERT_TRUE(s.Load());
  s.StepUntilPlay();
  s.StepToClock(2.0f);
  s.Press(true);
  ASSERT_EQ(s.Gm().GetGameStatus(), Status::RESULT);
  s.H().StepSeconds(8.05f);
  EXPECT_FALSE(s.H().IsShown("RetryButton"));
  s.H().StepSeconds(0.1f);
  EXPECT_TRUE(s.H().IsShown("RetryButton"));
  EXPECT_EQ(s.Gm().judgeCount, 2);
  // Run to its end, the timeline sounds every figure and the charge once, and the jingle twice at once.
  auto* sounds = s.H().Find("SoundManager");
  auto& sm = *sounds->GetComponent<zolvani::SoundManager>();
  auto& effects = *sounds->GetComponent<engine::AudioSource>();
  EXPECT_EQ(effects.OneShotCount(sm.resultParameterDisplaySE), 3);
  EXPECT_EQ(effects.OneShotCount(sm.vitalAmountChargeSE), 1);
  EXPECT_EQ(effects.OneShotCount(sm.resultClearJingle), 2);
  EXPECT_EQ(s.H().Prefs().GetInt(PrefsKeys::ALREADY_REVIEW), 1);
}

}  // namespace
}  // namespace zolvani::testing

namespace zolvani::testing {
namespace {

TEST(StageMusic, PlaysWithTheLanePausesWithItAndFadesAtTheResult) {
  if (!std::filesystem::exists(std::string(ZOLVANI_GENERATED_ASSETS) + "/audio/Music_0.ogg"))
    GTEST_SKIP() << "the rendered music is not in this build";
  Stage s("2.0");
  s.Write("Music/Music_0.json",
          R"({ "name": "Music_0", "audio": { "clip": "audio/Music_0.ogg", "loop": true, "stream": true },
               "components": [ { "type": "Music", "musicNo": "0", "musicName": "Test piece" } ] })");
  ASSERT_TRUE(s.Load()) << s.H().Engine().LastError();
  s.H().Step(1);
  auto* source = s.Gm().music->GetComponent<engine::AudioSource>();
  ASSERT_NE(source, nullptr);
  EXPECT_FALSE(source->IsPlaying());  // silent through the countdown
  s.StepUntilPlay();
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_TRUE(source->Loop());
  s.H().Key("P");
  EXPECT_FALSE(source->IsPlaying());
  s.H().Key("P");
  EXPECT_TRUE(source->IsPlaying());
  s.StepToClock(2.0f);
  s.Press(true);
  s.H().StepSeconds(1.6f);  // 0.1 s to the result, then half the fade
  EXPECT_GT(source->Volume(), 0.0f);
  EXPECT_LT(source->Volume(), SettingsData::Entity().BGMVolume);
  s.H().StepSeconds(1.6f);
  EXPECT_FLOAT_EQ(source->Volume(), 0.0f);
  EXPECT_FALSE(source->IsPlaying());
}

}  // namespace
}  // namespace zolvani::testing
