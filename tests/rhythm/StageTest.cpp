/*
 * Plays whole stages without a player and checks clock, gauge, combo, result timeline, sounds and
 * stored progress. A test builds a Stage from a list of beat times, writes changed files before
 * Load, steps through the countdown and then moves the stage clock to a beat and presses. State is
 * read back through labels, fills, animator trigger counts and the preference store. The gauge
 * sums recur throughout: it starts at 10 of 50, the hits of a chart share 40 equally, and a miss
 * costs half a hit.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "SceneEdit.h"
#include "StageFixture.h"
#include "audio/SoundManager.h"
#include "core/Music.h"
#include "core/PrefsKeys.h"
#include "engine/Widgets.h"
#include "engine/audio/AudioSource.h"
#include "play/TargetPoint.h"
#include "text/LocalizeManager.h"

namespace zolvani::testing {
namespace {

// Gives -1 when the object or its animator is missing, so an expected count of 0 cannot pass on a
// scene that lacks them.
int Triggers(GameHarness& h, const std::string& object, const std::string& trigger) {
  auto* o = h.Find(object);
  auto* a = o ? o->GetComponent<engine::Animator>() : nullptr;
  return a ? a->TriggerCount(trigger) : -1;
}

TEST(Stage, StartsWithEverythingInItsPlace) {
  Stage s("2.0,3.0");
  ASSERT_TRUE(s.Load()) << s.H().Engine().LastError();
  s.Step();
  EXPECT_GE(s.H().Engine().FindWithTag("Option").size(), 2u);
  for (const char* hidden : {"PauseButton", "PausePanel", "ResultSkipButton", "ResultScoreText",
                             "ResultScoreValue", "ResultComboText", "ResultComboValue", "StageSelectButton",
                             "RetryButton", "MessagePenguinResultPanel", "VitalGageResultPanel"})
    EXPECT_FALSE(s.H().IsShown(hidden)) << hidden;
  // The overlay covers the empty part of the gauge: 1 - 10/50 = 0.8 at the start, 0 when full and
  // 1 when empty.
  EXPECT_FLOAT_EQ(s.H().Fill("NonVitalGage"), 0.8f);
  // These two stay active but are scaled to nothing, so IsShown is not the test for them.
  EXPECT_EQ(s.H().Scale("CurrentCombo"), (engine::Vec3{0, 0, 0}));
  EXPECT_EQ(s.H().Scale("RhythmGood"), (engine::Vec3{0, 0, 0}));
  EXPECT_EQ(s.H().Label("HiyokoText"), LocalizeManager::GetInitHiyokoText());
  // Labels filled from the catalogue.
  const std::pair<const char*, const std::string& (*)()> fixed[] = {
      {"ClearText", &LocalizeManager::GetClearText},
      {"ResultClearText", &LocalizeManager::GetClearText},
      {"RetryButtonText", &LocalizeManager::GetRetryText},
      {"PausePanel_StartAgainButtonText", &LocalizeManager::GetRetryText},
      {"StageSelectButtonText", &LocalizeManager::GetStageSelectText},
      {"ResultScoreText", &LocalizeManager::GetCorrectText},
      {"ResultComboText", &LocalizeManager::GetMaxComboText},
      {"PausePanel_ReturnButtonText", &LocalizeManager::GetPausePanelReturnButtonText},
      {"PausePanel_FinishButtonText", &LocalizeManager::GetPausePanelFinishButtonText}};
  // The getters are called here, after loading, so the expected texts come from the catalogue in
  // the stage's language.
  for (auto [name, text] : fixed) EXPECT_EQ(s.H().Label(name), text()) << name;
  EXPECT_EQ(s.H().Label("MusicTitleGame"), LocalizeManager::GetMusicName(0));
  EXPECT_EQ(s.H().Label("MusicTitle"), LocalizeManager::GetMusicName(0));
  EXPECT_FALSE(s.H().Label("Question").empty());
  EXPECT_FALSE(s.RightAnswer().empty()) << "the question on show has its answer on a button";
  EXPECT_FALSE(s.H().Label("QuizTypeGame").empty());
  EXPECT_EQ(s.H().Label("QuizType"), s.H().Label("QuizTypeGame"));
}

TEST(Stage, SceneWithoutAnObjectTheStageNeedsIsRefusedNamingIt) {
  for (const char* missing : {"RhythmGood", "NonVitalGage", "HiyokoResult"}) {
    Stage s("2.0");
    auto scene = ShippedSceneJson(GameManager::SCENE_NAME);
    DropObject(scene["objects"], missing);
    // The edited scene has to be in place before Load reads it. A new Stage per pass keeps one
    // missing object from affecting the next case.
    s.Write(std::string("scenes/") + GameManager::SCENE_NAME + ".json", scene.dump());
    EXPECT_FALSE(s.Load()) << missing;
    const std::string error = s.H().Engine().LastError();
    for (const char* named : {GameManager::SCENE_NAME, missing, "GameManager"})
      EXPECT_NE(error.find(named), std::string::npos) << error;
  }
}

TEST(Stage, TargetPointsStartTwiceTheirBeatRightOfTheJustPointAndKeepTheirSpacing) {
  Stage s("1.0,1.3");
  ASSERT_TRUE(s.Load());
  s.Step();
  ASSERT_EQ(s.LiveTargets(), 2);
  const float justX = s.H().WorldPosition("JustPoint").x;
  auto x = [&](int i) { return s.Target(i)->WorldPosition().x; };
  // A target starts 2 units out per second of its beat: 1.0 gives 2.0 and 1.3 gives 2.6.
  EXPECT_NEAR(x(0) - justX, 2.0f, 1e-4);
  EXPECT_NEAR(x(1) - justX, 2.6f, 1e-4);
  EXPECT_EQ(s.Target(0)->LocalScale(), (engine::Vec3{1.5f, 1.5f, 1}));
  EXPECT_EQ(s.Target(0)->Parent(), s.H().Find("TargetPointRow"));
  s.StepUntilPlay();
  s.StepToClock(0.5f);
  EXPECT_NEAR(x(1) - x(0), 0.6f, 1e-3);
  // The lane moves 2 units a second, so the first target is 1.0 away at clock 0.5 and reaches the
  // just point at clock 1.0. The real clock is used because StepToClock stops on a whole frame,
  // which need not be exactly 0.5.
  EXPECT_NEAR(x(0) - justX, 2.0f - 2.0f * s.Clock(), 1e-3);
}

TEST(Stage, CountdownWithInitTimeSix) {
  Stage s("20");
  ASSERT_TRUE(s.Load());
  // Seconds from the scene's start at which the label changes, and what it then shows.
  std::vector<std::pair<float, std::string>> seen;
  std::string last;
  bool pauseShown = false;
  float playAt = -1;
  // Runs frame by frame so that a label change is timed to the frame, and gives up after 360
  // frames if play has not begun.
  for (int frame = 1; frame <= 6 * 60 && playAt < 0; ++frame) {
    s.Step();
    std::string now = s.H().Label("CollapseInit");
    // Only changes are recorded; since last starts empty, an empty label before the "3" adds no
    // entry.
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
  // Must stop the test on a mismatch, as the loop below indexes four entries.
  ASSERT_EQ(seen.size(), 4u);
  const char* texts[] = {"3", "2", "1", "Go!"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(seen[i].second, texts[i]);
    // The labels are due at 1, 2, 3 and 4 s. The tolerance is one frame plus a little for
    // rounding.
    EXPECT_NEAR(seen[i].first, 1.0f + i, Stage::DT * 1.01f) << texts[i];
  }
  EXPECT_NEAR(playAt, 5.0f, Stage::DT * 1.01f);
  EXPECT_TRUE(pauseShown);
  EXPECT_EQ(s.H().Scale("CollapseInit"), (engine::Vec3{0, 0, 0}));
}

TEST(Stage, CountdownBelowFiveShowsANumberInTheFirstFrame) {
  Stage s("20", {}, {.initTime = 4.5f});
  ASSERT_TRUE(s.Load());
  s.Step();
  // The "3" is due when 5 s are left, and 4.5 s is already below that, so it must not wait for a
  // later frame.
  EXPECT_EQ(s.H().Label("CollapseInit"), "3");
  // One row per frame even when a frame crosses several thresholds: the second row, showing what
  // is left of the countdown then (1.48 s, so 0); the next rows come a frame each.
  s.Step(1, 3.0f);
  EXPECT_EQ(s.H().Label("CollapseInit"), "0");
  // The long frame has not used up the countdown: 4.5 s less about 3.02 s still leaves time before
  // play.
  EXPECT_EQ(s.State(), Stage::Status::INIT);
  s.Step();
  EXPECT_EQ(s.H().Label("CollapseInit"), "0");
  s.Step();
  EXPECT_EQ(s.H().Label("CollapseInit"), "Go!");
  EXPECT_EQ(s.State(), Stage::Status::INIT);
}

TEST(Stage, EveryBeatHitClearsPerfectlyAndStoresOnce) {
  Stage s("2.0,2.5,3.0,3.5");
  ASSERT_TRUE(s.Load());
  s.StepUntilPlay();
  for (float t : {2.0f, 2.5f, 3.0f, 3.5f}) {
    s.StepToClock(t);
    s.Press(true);
  }
  EXPECT_EQ(s.State(), Stage::Status::RESULT);  // ends in the frame of the last hit
  // Four targets make a hit worth 40/4 = 10, so 10 + 4 * 10 fills the gauge to 50.
  EXPECT_NEAR(s.Vital(), 50.0f, 1e-4);
  EXPECT_NEAR(s.H().Fill("NonVitalGage"), 0.0f, 1e-5);
  EXPECT_EQ(s.H().Label("Question"), "");
  EXPECT_EQ(s.H().Label("OptionLeft"), "");
  EXPECT_EQ(s.H().Label("CurrentCombo"), "4 Combo!");
  auto& prefs = s.H().Prefs();
  const std::string daily = PrefsKeys::DailyToday(1), total = PrefsKeys::Total(1);
  // Read before the result timeline has run: the answers are stored when the stage ends, so
  // leaving during the result does not lose them.
  EXPECT_EQ(prefs.GetInt(daily), 4);
  EXPECT_EQ(prefs.GetInt(total), 4);

  // The timeline starts 0.1 s after the stage ends and takes 8 s, so 8.2 s is just past its end.
  // Other tests use the same figure.
  s.StepSeconds(8.2f);  // the whole result timeline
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
  // The store is fetched anew after reopening instead of through the earlier reference, so the
  // values come from what was saved.
  EXPECT_EQ(s.H().Prefs().GetInt(daily), 4);
  EXPECT_EQ(s.H().Prefs().GetInt(total), 4);
  EXPECT_EQ(s.H().Prefs().GetInt(PrefsKeys::MusicUnlock(9)), 1);
  EXPECT_EQ(s.H().Prefs().GetInt(PrefsKeys::ALREADY_REVIEW), 1);
}

TEST(Stage, MissesTakeTheGaugeToZeroAndAHitBringsItBack) {
  Stage s("2.0,3.0,4.0,5.0");
  ASSERT_TRUE(s.Load());
  s.StepUntilPlay();
  const std::string question = s.H().Label("Question");
  // Each target is missed once it has left the area, just after its window.
  const float expected[] = {5, 0, 0};
  for (int i = 0; i < 3; ++i) {
    s.StepToClock(2.0f + i + 0.2f);
    // LiveTargets leaves out a missed target although its object still exists. The window is
    // therefore open at 0.2 s after the beat and closed by 0.3 s.
    EXPECT_EQ(s.LiveTargets(), 4 - i) << "not missed before its window has closed";
    s.StepToClock(2.0f + i + 0.3f);
    EXPECT_EQ(s.LiveTargets(), 4 - i - 1);
    EXPECT_NEAR(s.Vital(), expected[i], 1e-4);
  }
  EXPECT_FLOAT_EQ(s.H().Fill("NonVitalGage"), 1.0f);
  EXPECT_EQ(s.H().Label("Question"), question);  // the same question stays up
  s.StepToClock(5.0f);
  s.Press(true);
  // The hit counts up from 0, not from a hidden negative value: 0 + 10 = 10.
  EXPECT_NEAR(s.Vital(), 10.0f, 1e-4);
  EXPECT_EQ(s.State(), Stage::Status::RESULT);
  // A missed target keeps sliding and is gone at the end of its run, uncounted.
  s.StepSeconds(3);
  EXPECT_EQ(s.Target(0), nullptr);
  s.StepSeconds(6);
  EXPECT_EQ(s.H().Label("ResultScoreValue"), "1/4");
}

TEST(Stage, LastTargetEndingInsideTheAreaIsMissedOnce) {
  // Motions shorter than the area: they end (and are destroyed) inside it.
  Stage s("0.1,0");
  ASSERT_TRUE(s.Load());
  s.StepUntilPlay();
  // Nothing is pressed, so both targets have to be missed for the stage to end. The chart is out
  // of time order: its last target sits at beat 0 and has no distance to slide, so its miss cannot
  // depend on it leaving the area.
  s.StepSeconds(1);
  EXPECT_EQ(s.LiveTargets(), 0);
  EXPECT_EQ(s.State(), Stage::Status::RESULT);
}

TEST(Stage, RightAnswerOffTheBeatAndWrongAnswerOnTheBeat) {
  Stage s("2.0,3.0");
  ASSERT_TRUE(s.Load());
  s.StepUntilPlay();
  // Build a combo first.
  s.StepToClock(2.0f);
  s.Press(true);
  ASSERT_NEAR(s.Vital(), 30.0f, 1e-4);
  const std::string question = s.H().Label("Question");
  // Taken after the first hit, so the later checks count only the triggers that follow.
  const int runs = Triggers(s.H(), "JustPoint", "Run");

  s.StepToClock(2.6f);  // between windows
  s.Press(true);
  // A right answer off the beat gets the rhythm speech and one more Run, but neither gauge nor
  // question changes.
  EXPECT_EQ(s.H().Label("HiyokoText"), LocalizeManager::GetIncorrectRhythmText());
  EXPECT_EQ(Triggers(s.H(), "JustPoint", "Run"), runs + 1);
  EXPECT_NEAR(s.Vital(), 30.0f, 1e-4);
  EXPECT_EQ(s.H().Label("Question"), question);

  s.StepToClock(2.9f);  // inside the second window, wrong button
  s.Press(false);
  EXPECT_EQ(s.H().Label("HiyokoText"), LocalizeManager::GetIncorrectAnswerText());
  EXPECT_EQ(Triggers(s.H(), "JustPoint", "Run"), runs + 1);
  // A wrong answer inside the window does not use up the target, which is why the next press can
  // still hit it.
  EXPECT_EQ(s.LiveTargets(), 1);
  s.Press(true);  // still in the window: a hit
  EXPECT_EQ(s.LiveTargets(), 0);
  EXPECT_NEAR(s.Vital(), 50.0f, 1e-4);
  // The off-beat answer broke the combo of 1: the longest run stays 1.
  s.StepSeconds(8.2f);
  EXPECT_EQ(s.H().Label("ResultScoreValue"), "2/2");
  EXPECT_EQ(s.H().Label("ResultComboValue"), "1");
}

TEST(Stage, PressesInAnOverlapGoToTheEarlierWindow) {
  Stage s("1.0,1.3");
  ASSERT_TRUE(s.Load());
  s.StepUntilPlay();
  // At 1.15 both windows are open, 0.15 s after the first beat and 0.15 s before the second. The
  // press has to take the first target and leave the second.
  s.StepToClock(1.15f);
  s.Press(true);
  EXPECT_NEAR(s.Vital(), 30.0f, 1e-4);
  EXPECT_EQ(s.Target(0), nullptr);
  EXPECT_NE(s.Target(1), nullptr);
  const std::string speech = s.H().Label("HiyokoText");
  // Still inside window 0, whose target is gone: nothing at all happens.
  s.Press(true);
  EXPECT_NEAR(s.Vital(), 30.0f, 1e-4);
  EXPECT_EQ(s.H().Label("HiyokoText"), speech);
  // By 1.25 the first window no longer takes presses, so this one reaches the second target 0.05 s
  // early.
  s.StepToClock(1.25f);
  s.Press(true);
  EXPECT_NEAR(s.Vital(), 50.0f, 1e-4);
  s.StepSeconds(8.2f);
  // A combo of 2 also shows that the ignored press between the two hits did not break the run.
  EXPECT_EQ(s.H().Label("ResultComboValue"), "2");
}

TEST(Stage, PauseAndResumeKeepClockAndLaneAligned) {
  Stage s("3.0");
  ASSERT_TRUE(s.Load());
  s.StepUntilPlay();
  s.StepToClock(2.5f);  // one unit from the just point
  const float justX = s.H().WorldPosition("JustPoint").x;
  // The reference stays good while the target is unhit; it is last used just before the press that
  // hits it.
  engine::Object& target = *s.Target(0);
  const float gap = target.WorldPosition().x - justX;
  EXPECT_NEAR(gap, 1.0f, 0.05f);
  s.Key("Escape");
  EXPECT_EQ(s.State(), Stage::Status::STOP);
  EXPECT_TRUE(s.H().IsShown("PausePanel"));
  EXPECT_FALSE(s.H().IsShown("PauseButton"));
  s.StepSeconds(2);
  // Two seconds of paused frames must not move the lane by any amount, or it would drift from the
  // clock.
  EXPECT_FLOAT_EQ(target.WorldPosition().x - justX, gap);
  s.Press(true);  // answers are ignored while paused
  EXPECT_NEAR(s.Vital(), 10.0f, 1e-4);
  ASSERT_TRUE(s.Tap("PausePanel_ReturnButton"));
  EXPECT_EQ(s.State(), Stage::Status::PLAY);
  EXPECT_FALSE(s.H().IsShown("PausePanel"));
  EXPECT_TRUE(s.H().IsShown("PauseButton"));
  s.StepToClock(3.0f);
  // Allows two frames of travel at 2 units a second, since the clock stops on a whole frame.
  EXPECT_NEAR(target.WorldPosition().x, justX, 2 * Stage::DT * 2.0f);
  s.Press(true);  // the stage's clock agrees: on the beat
  // A chart of one target gives all 40 for its hit: 10 + 40 = 50. The press made during the pause
  // would have shown here or in the check after it.
  EXPECT_NEAR(s.Vital(), 50.0f, 1e-4);
}

TEST(Stage, FocusLossPausesPlayButNotTheCountdown) {
  Stage s("8.0");
  ASSERT_TRUE(s.Load());
  // Two seconds in, the countdown is still running, so the loss of focus meets INIT and must leave
  // it alone.
  s.StepSeconds(2);
  s.AppPause(true);
  EXPECT_EQ(s.State(), Stage::Status::INIT);
  EXPECT_FALSE(s.H().IsShown("PausePanel"));
  s.AppPause(false);
  s.StepUntilPlay();
  ASSERT_TRUE(s.Playing());
  s.AppPause(true);
  EXPECT_EQ(s.State(), Stage::Status::STOP);
  EXPECT_TRUE(s.H().IsShown("PausePanel"));
  s.AppPause(false);  // coming back does nothing by itself
  EXPECT_EQ(s.State(), Stage::Status::STOP);
}

TEST(Stage, QuitFromThePausePanelActsOnceAndCannotBeResumed) {
  Stage s("8.0");
  ASSERT_TRUE(s.Load());
  s.StepUntilPlay();
  // Points at the manager of the scene now running and is read only before the restart loads the
  // scene again; after that the state is taken through the stage.
  auto* first = &s.Gm();
  s.Key("P");
  ASSERT_TRUE(s.Tap("PausePanel_StartAgainButton"));
  ASSERT_TRUE(s.Tap("PausePanel_FinishButton"));  // ignored: already leaving
  ASSERT_TRUE(s.Tap("PausePanel_ReturnButton"));  // ignored: stays stopped
  EXPECT_EQ(first->GetGameStatus(), Stage::Status::STOP);
  // Gives the scene change time to finish. The same scene name with a fresh INIT shows that the
  // first tap, start again, was the one obeyed.
  s.StepSeconds(1.1f);
  EXPECT_EQ(s.H().SceneName(), GameManager::SCENE_NAME);
  EXPECT_EQ(s.State(), Stage::Status::INIT);                // started again
  EXPECT_EQ(s.H().Prefs().GetInt(PrefsKeys::Total(1)), 0);  // nothing stored
}

TEST(Stage, EmptyChartEndsAsSoonAsPlayStarts) {
  Stage s("");
  ASSERT_TRUE(s.Load());
  s.StepUntilPlay();
  EXPECT_EQ(s.State(), Stage::Status::RESULT);
  EXPECT_FALSE(s.H().IsShown("PauseButton"));
  // A total is written even when there was nothing to answer, so the key is looked for and not
  // just its value.
  EXPECT_TRUE(s.H().Prefs().HasKey(PrefsKeys::Total(1)));
  s.StepSeconds(8.2f);
  EXPECT_EQ(s.H().Label("ResultScoreValue"), "0/0");
  // Without a hit the gauge stays at 10, below the clear mark of 35, so the stage counts as failed
  // and unlocks nothing.
  EXPECT_GE(Triggers(s.H(), "HiyokoResult", "Fail"), 1);
  EXPECT_EQ(s.H().Prefs().GetInt(PrefsKeys::MusicUnlock(9)), 0);
}

TEST(Stage, ResultMessageBands) {
  // Has to live through the whole test: the band texts are looked up in the loop below.
  GameHarness game;  // the catalogue
  struct Band {
    int hits, targets;
    float vital;
    const std::string& (*text)();
  };
  // All targets hit gives the perfect text whatever the gauge, even for 0 of 0 at 10. Otherwise
  // the gauge decides: 45.0 and 35.0 already belong to the higher band, while 30.0 still belongs
  // to the lowest and 30.1 does not.
  const Band bands[] = {{4, 4, 50.0f, &LocalizeManager::GetResultPerfectText},
                        {3, 4, 45.0f, &LocalizeManager::GetResultExcellentText},
                        {3, 4, 44.9f, &LocalizeManager::GetResultGoodText},
                        {3, 4, 35.0f, &LocalizeManager::GetResultGoodText},
                        {3, 4, 34.5f, &LocalizeManager::GetResultLittleMoreText},
                        {2, 4, 30.1f, &LocalizeManager::GetResultLittleMoreText},
                        {2, 4, 30.0f, &LocalizeManager::GetResultBadText},
                        {0, 0, 10.0f, &LocalizeManager::GetResultPerfectText}};  // nothing to miss
  for (const Band& band : bands)
    EXPECT_EQ(GameManager::ResultMessage(band.hits, band.targets, band.vital), band.text()) << band.vital;
}

TEST(Stage, GaugeOfExactlyTheClearMarkClears) {
  Stage s("2.0,3.0,4.0,5.0");  // each hit +10, each miss -5: three hits and a miss make 35
  ASSERT_TRUE(s.Load());
  s.StepUntilPlay();
  for (float t : {2.0f, 3.0f, 4.0f}) {
    s.StepToClock(t);
    s.Press(true);
  }
  // The last target is missed about 1.3 s from here, and the result then needs 8.1 s, so 10.7 s
  // covers both.
  s.StepSeconds(2.5f + 8.2f);
  EXPECT_EQ(s.H().Label("HiyokoResultText"), LocalizeManager::GetResultGoodText());
  EXPECT_GE(Triggers(s.H(), "HiyokoResult", "Happy"), 1);
  EXPECT_EQ(Triggers(s.H(), "HiyokoResult", "Fail"), 0);
  EXPECT_TRUE(s.H().IsShown("MessagePenguinResultPanel"));
  EXPECT_EQ(s.H().Prefs().GetInt(PrefsKeys::MusicUnlock(9)), 1);
}

TEST(Stage, ClearingUnlocksNothingAfterTheLastPieceOrAnUnlockedOne) {
  struct Case {
    int music;
    bool nextUnlocked;
  };
  const int last = 4;  // the end of the unlock order
  // The first case has no piece after it; in the second the next piece, 9, is already unlocked.
  for (Case c : {Case{last, false}, Case{0, true}}) {
    Stage s("2.0", {}, {.music = c.music});
    ASSERT_TRUE(s.Load());
    ASSERT_EQ(SettingsData::Entity().musicOrder.back(), last);
    auto& prefs = s.H().Prefs();
    if (c.nextUnlocked) prefs.SetInt(PrefsKeys::MusicUnlock(9), 1);
    s.StepUntilPlay();
    s.StepToClock(2.0f);
    s.Press(true);
    s.StepSeconds(8.2f);
    // The stage must really have been cleared, or the missing keys below would prove nothing.
    ASSERT_GE(Triggers(s.H(), "HiyokoResult", "Happy"), 1) << c.music;
    for (int n = 0; n < 14; ++n)
      EXPECT_FALSE(prefs.HasKey(PrefsKeys::MusicUnlockPerform(n))) << c.music << " " << n;
    // The second case set an unlock key itself, so only the first can expect none at all.
    if (!c.nextUnlocked) {
      for (int n = 0; n < 14; ++n) EXPECT_FALSE(prefs.HasKey(PrefsKeys::MusicUnlock(n))) << n;
    }
  }
}

TEST(Stage, SkipAtFourSecondsFinishesTheResultAtOnce) {
  Stage s("2.0,3.0");
  ASSERT_TRUE(s.Load());
  s.StepUntilPlay();
  s.StepToClock(2.0f);
  s.Press(true);  // one hit (+20), one miss (-10): gauge 20, overlay 0.6
  // Goes to about clock 3.5, past the second target's window, so its miss has ended the stage.
  s.StepSeconds(1.5f);
  ASSERT_EQ(s.State(), Stage::Status::RESULT);
  // Stops between two steps of the timeline: score and combo are up since 3.5 s, the gauge panel
  // is not, so the skip has work left to do.
  s.H().StepSeconds(0.1f + 4.0f);
  EXPECT_TRUE(s.H().IsShown("ResultScoreValue"));
  EXPECT_FALSE(s.H().IsShown("VitalGageResultPanel"));
  auto* sounds = s.H().Find("SoundManager");
  ASSERT_NE(sounds, nullptr);
  auto& sm = *sounds->GetComponent<zolvani::SoundManager>();
  auto& effects = *sounds->GetComponent<engine::AudioSource>();
  EXPECT_EQ(effects.OneShotCount(sm.resultParameterDisplaySE), 2);  // score and combo, together at 3.5 s
  ASSERT_TRUE(s.H().Tap("ResultSkipButton"));
  // The skip cuts the steps still ahead: no display sound for the gauge, no charge sound, one jingle.
  EXPECT_EQ(effects.OneShotCount(sm.resultParameterDisplaySE), 2);
  EXPECT_EQ(effects.OneShotCount(sm.vitalAmountChargeSE), 0);
  EXPECT_EQ(effects.OneShotCount(sm.resultNotClearJingle), 1);
  EXPECT_EQ(Triggers(s.H(), "HiyokoResult", "Fail"), 1);  // judged once
  EXPECT_TRUE(s.H().IsShown("VitalGageResultPanel"));
  EXPECT_NEAR(s.H().Fill("NonVitalGageResult"), 0.6f, 1e-5);
  EXPECT_NEAR(s.H().Fill("NonVitalGage"), 0.6f, 1e-5);
  EXPECT_TRUE(s.H().IsShown("RetryButton"));
  EXPECT_TRUE(s.H().IsShown("StageSelectButton"));
  EXPECT_FALSE(s.H().IsShown("ResultSkipButton"));
  // A tween left running could repeat the judging or move the finished panel later.
  EXPECT_EQ(s.H().Engine().GetTweens().Count(), 0u);
  // Passes the point where the timeline would have ended by itself; the counts must not rise
  // again.
  s.H().StepSeconds(5);
  EXPECT_EQ(Triggers(s.H(), "HiyokoResult", "Fail"), 1);
  EXPECT_EQ(effects.OneShotCount(sm.resultNotClearJingle), 1);
}

TEST(Stage, ResultButtonsComeEightSecondsAfterTheResultBegan) {
  Stage s("2.0");
  ASSERT_TRUE(s.Load());
  s.StepUntilPlay();
  s.StepToClock(2.0f);
  s.Press(true);
  ASSERT_EQ(s.State(), Stage::Status::RESULT);
  // The buttons are due 0.1 + 8 = 8.1 s after the last hit, so 8.05 s is just before them and 8.15
  // s just after.
  s.H().StepSeconds(8.05f);
  EXPECT_FALSE(s.H().IsShown("RetryButton"));
  s.H().StepSeconds(0.1f);
  EXPECT_TRUE(s.H().IsShown("RetryButton"));
  EXPECT_EQ(Triggers(s.H(), "HiyokoResult", "Happy"), 2);  // the timeline and its completion both judge
  // Run to its end, the timeline sounds every figure and the charge once, and the jingle twice at once.
  auto* sounds = s.H().Find("SoundManager");
  auto& sm = *sounds->GetComponent<zolvani::SoundManager>();
  auto& effects = *sounds->GetComponent<engine::AudioSource>();
  // Score, combo and gauge make three display sounds; after a skip at four seconds there are two.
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
  // Supplies piece 0, the one this stage plays, with a looping clip, and must be written before
  // Load.
  s.Write("Music/Music_0.json",
          R"({ "name": "Music_0", "audio": { "clip": "audio/Music_0.ogg", "loop": true, "stream": true },
               "components": [ { "type": "Music", "musicNo": "0", "musicName": "Test piece" } ] })");
  ASSERT_TRUE(s.Load()) << s.H().Engine().LastError();
  s.H().Step(1);
  auto* piece = s.H().Engine().FindComponent<Music>();
  ASSERT_NE(piece, nullptr);
  auto* source = piece->GetObject().GetComponent<engine::AudioSource>();
  ASSERT_NE(source, nullptr);
  EXPECT_FALSE(source->IsPlaying());  // silent through the countdown
  s.StepUntilPlay();
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_TRUE(source->Loop());
  // The same key pauses and resumes, and the music has to follow it both ways to stay with the
  // lane.
  s.Key("P");
  EXPECT_FALSE(source->IsPlaying());
  s.Key("P");
  EXPECT_TRUE(source->IsPlaying());
  s.StepToClock(2.0f);
  s.Press(true);
  s.H().StepSeconds(1.6f);  // 0.1 s to the result, then half the fade
  EXPECT_GT(source->Volume(), 0.0f);
  // Checks a value strictly between silence and the set volume, so a sudden cut would fail as well
  // as no fade.
  EXPECT_LT(source->Volume(), SettingsData::Entity().BGMVolume);
  // Now 3.2 s after the hit: 0.1 s to the result and 3 s of fade are over, and the source is
  // stopped, not just silent.
  s.H().StepSeconds(1.6f);
  EXPECT_FLOAT_EQ(source->Volume(), 0.0f);
  EXPECT_FALSE(source->IsPlaying());
}

}  // namespace
}  // namespace zolvani::testing

namespace zolvani::testing {
namespace {

// Needs a loaded scene whose JustPoint carries an Animator.
int RunTriggers(GameHarness& h) {
  auto* a = h.Find("JustPoint")->GetComponent<engine::Animator>();
  return a->TriggerCount("Run");
}

TEST(StageEnd, ComesInTheFrameTheLastTargetIsMissedAndTakesNoLaterPress) {
  Stage s("2.0");
  ASSERT_TRUE(s.Load());
  s.StepUntilPlay();
  while (s.LiveTargets() > 0 && s.Clock() < 3) s.Step();
  // The loop ends in the frame the target stops being live, and no step follows before the state
  // is read, so the end must come in that same frame.
  ASSERT_EQ(s.LiveTargets(), 0);
  EXPECT_EQ(s.State(), Stage::Status::RESULT);
  EXPECT_FALSE(s.H().IsShown("PauseButton"));
  const std::string speech = s.H().Label("HiyokoText");
  const int runs = RunTriggers(s.H());
  s.Press(true);  // off the beat, but the stage is over: no reaction at all
  EXPECT_EQ(s.H().Label("HiyokoText"), speech);
  EXPECT_EQ(RunTriggers(s.H()), runs);
}

TEST(StageWithoutQuestions, SaysSoAndCountsNothing) {
  Stage s("2.0,3.0");
  // A bank with questions of type 2 only; the stage asks type 1.
  s.Write("ChemicalQuizList.txt", "2,Water,水,H₂O\n2,Ammonia,アンモニア,NH₃\n");
  ASSERT_TRUE(s.Load());
  s.Step();
  EXPECT_EQ(s.H().Label("Question"), LocalizeManager::GetText("noQuestionText"));
  EXPECT_FALSE(s.H().Label("Question").empty());
  // The lack of questions is reported once, and the same count at the end of the test shows that
  // presses and misses do not repeat it.
  ASSERT_EQ(s.H().Device().errors.size(), 1u);
  EXPECT_NE(s.H().Device().errors[0].find("type 1"), std::string::npos) << s.H().Device().errors[0];
  s.StepUntilPlay();
  s.StepToClock(2.0f);
  ASSERT_EQ(s.H().Label("OptionLeft"), "");
  const int runs = RunTriggers(s.H());
  // Tapped by name, since no button holds a right answer to press.
  ASSERT_TRUE(s.Tap("OptionLeft"));  // a blank button on the beat
  EXPECT_EQ(RunTriggers(s.H()), runs);
  // The tap did not use up a target, so both are missed later and the score is 0/2.
  EXPECT_EQ(s.LiveTargets(), 2);
  s.StepToClock(3.0f);
  ASSERT_TRUE(s.Tap("OptionRight"));
  s.StepSeconds(1 + 8.2f);
  EXPECT_EQ(s.H().Label("ResultScoreValue"), "0/2");
  EXPECT_EQ(s.H().Prefs().GetInt(PrefsKeys::Total(1)), 0);
  EXPECT_EQ(s.H().Prefs().GetInt(PrefsKeys::MusicUnlock(9)), 0);
  EXPECT_EQ(s.H().Device().errors.size(), 1u);
}

}  // namespace
}  // namespace zolvani::testing

namespace zolvani::testing {
namespace {

// The result panel as it stands once its buttons are shown.
TEST(StageResultPanel, FitsBelowTheBannerHoldsEverythingInsideAndCoversTheStage) {
  Stage s("2.0");
  ASSERT_TRUE(s.Load());
  s.StepUntilPlay();
  s.StepToClock(2.0f);
  s.Press(true);
  s.StepSeconds(8.2f);
  ASSERT_TRUE(s.H().IsShown("RetryButton"));
  engine::Object* window = s.H().Find("ResultPanelWindow");
  ASSERT_NE(window, nullptr);
  const engine::Rect panel = window->ScreenRect();
  const engine::Rect banner = s.H().Find("AdBanner")->ScreenRect();
  const float halfW = engine::DESIGN_WIDTH / 2, halfH = engine::DESIGN_HEIGHT / 2;
  // Heights grow upwards from the centre of the design area, so below the banner means a top no
  // greater than the banner's bottom.
  EXPECT_LE(panel.Top(), banner.Bottom()) << "the banner covers the panel's top";
  EXPECT_GE(panel.Bottom(), -halfH);
  EXPECT_GE(panel.Left(), -halfW);
  EXPECT_LE(panel.Right(), halfW);
  // Everything shown in it keeps clear of its border.
  constexpr float BORDER = 12;
  window->Visit([&](engine::Object& o) {
    // Leaves out the window itself, hidden objects and those without a width, which have nothing
    // to keep clear of the border.
    if (&o == window || !o.ActiveInHierarchy() || o.LocalSize().x <= 0) return;
    const engine::Rect r = o.ScreenRect();
    EXPECT_GE(r.Left(), panel.Left() + BORDER) << o.Name();
    EXPECT_LE(r.Right(), panel.Right() - BORDER) << o.Name();
    EXPECT_LE(r.Top(), panel.Top() - BORDER) << o.Name();
    EXPECT_GE(r.Bottom(), panel.Bottom() + BORDER) << o.Name();
  });
  // What lies under it is veiled: a dark cover over the whole design area, drawn after the stage.
  engine::Object* veil = s.H().Find("ResultPanel");
  const engine::Rect cover = veil->ScreenRect();
  EXPECT_LE(cover.Left(), -halfW);
  EXPECT_GE(cover.Right(), halfW);
  EXPECT_LE(cover.Bottom(), -halfH);
  EXPECT_GE(cover.Top(), halfH);
  auto* image = veil->GetComponent<engine::Image>();
  ASSERT_NE(image, nullptr);
  // At least about half opaque, out of 255.
  EXPECT_GE(image->color.a, 128);
  // Drawn later than the answer buttons, so over them.
  std::vector<std::string> order;
  // Objects are visited in drawing order, so a larger index means drawn later and on top.
  s.H().Engine().VisitDrawable([&](engine::Object& o) { order.push_back(o.Name()); });
  auto at = [&](const std::string& name) {
    return std::find(order.begin(), order.end(), name) - order.begin();
  };
  EXPECT_GT(at("ResultPanel"), at("OptionLeft"));
  EXPECT_GT(at("ResultPanel"), at("OptionRight"));
}

}  // namespace
}  // namespace zolvani::testing

namespace zolvani::testing {
namespace {

TEST(StageMiss, TheUneatenIceCreamGoesByInFrontOfTheMascotAndFades) {
  Stage s("2.0,4.0");
  ASSERT_TRUE(s.Load());
  s.StepUntilPlay();
  s.StepToClock(2.35f);  // missed 0.25 s after its beat
  engine::Object* missed = s.Target(0);
  ASSERT_NE(missed, nullptr);
  EXPECT_NEAR(s.Vital(), 0.0f, 1e-4);  // 10 less half of 20: the reactions stay as they were
  std::vector<std::string> order;
  // The missed target is recognised by its address and listed under its own label, so the search
  // finds this one and not another target.
  s.H().Engine().VisitDrawable(
      [&](engine::Object& o) { order.push_back(&o == missed ? "missed" : o.Name()); });
  auto at = [&](const std::string& name) {
    return std::find(order.begin(), order.end(), name) - order.begin();
  };
  EXPECT_GT(at("missed"), at("JustPoint")) << "drawn over the mascot";
  auto* image = missed->GetComponent<engine::Image>();
  ASSERT_NE(image, nullptr);
  // The fade has begun within about 0.1 s of the miss.
  EXPECT_LT(image->color.a, 255);
  s.StepToClock(3.0f);
  // The object has to outlast its fade, as the image found at 2.35 is read again here.
  EXPECT_EQ(image->color.a, 0);
  // The target at 4.0 is still to come, so one miss has not ended the stage.
  EXPECT_EQ(s.LiveTargets(), 1);
}

}  // namespace
}  // namespace zolvani::testing
