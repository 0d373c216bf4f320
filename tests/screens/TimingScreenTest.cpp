/*
 * Tests the screen that measures how late or early a player taps against a click track, and the
 * arithmetic behind it. TapAt advances the game in fine frames to each planned moment and presses
 * there, after which the tests read the measured outcome, the buttons offered and the stored
 * offset. An offset reaches the preferences only through the keep step, and only when the taps
 * agree well enough.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "LabelFit.h"
#include "core/PrefsKeys.h"
#include "core/SettingsData.h"
#include "screens/TimingManager.h"

namespace {

using zolvani::SettingsData;
using zolvani::TimingManager;
using zolvani::testing::GameHarness;
namespace Keys = zolvani::PrefsKeys;

constexpr float DT = 1.0f / 240.0f;  // fine frames, so a tap lands within a few ms of where it is aimed

class TimingScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    // The offset lives in the static settings entity, so it is zeroed before and after each test.
    SettingsData::Entity().timingOffsetMs = 0;
    ASSERT_TRUE(game.LoadScene(TimingManager::SCENE_NAME)) << game.Engine().LastError();
    game.Step(1, DT);
  }
  void TearDown() override { SettingsData::Entity().timingOffsetMs = 0; }
  TimingManager& Manager() { return *game.Find("TimingManager")->GetComponent<TimingManager>(); }

  // Taps with `press` once per click, `offsets[i]` seconds after click i.
  void TapAt(const std::vector<double>& offsets, const std::function<void()>& press) {
    for (size_t i = 0; i < offsets.size(); ++i) {
      // The planned time of tap i on the click track's clock. Waiting stops within half a frame of
      // it, so a tap lands at most about 2 ms (1/480 s) away. The planned times must rise, since
      // the clock cannot go back.
      const double at =
          TimingManager::FIRST_BEAT + static_cast<double>(i) * TimingManager::BEAT_SECONDS + offsets[i];
      while (Manager().ClickTime() + DT * 0.5 < at) game.Step(1, DT);
      press();
    }
  }

  GameHarness game;
};

TEST_F(TimingScreen, SixteenTapsEightyMillisecondsLateOfferThatOffsetAndKeepStoresIt) {
  // By tap, by keyboard and by the pad's A: the same measurement.
  const std::vector<std::pair<const char*, std::function<void(GameHarness&)>>> ways = {
      {"tap", [](GameHarness& g) { g.Tap("TapButton"); }},
      {"space", [](GameHarness& g) { g.Key("Space"); }},
      {"pad", [](GameHarness& g) { g.Key("PadA"); }}};
  for (const auto& [way, press] : ways) {
    SCOPED_TRACE(way);
    // Starts a fresh measurement, so taps made in the previous way do not count towards this one.
    Manager().OnAgain();
    // A human's taps wander a little around their habit.
    std::vector<double> offsets;
    // Cycles through 70, 80 and 90 ms. Over sixteen taps the mean is 79.4 ms, inside the tolerance
    // of 5.
    for (int i = 0; i < TimingManager::TAPS; ++i) offsets.push_back(0.080 + ((i % 3) - 1) * 0.010);
    TapAt(offsets, [&] { press(game); });
    const auto& r = Manager().Outcome();
    ASSERT_TRUE(r.done);
    EXPECT_TRUE(r.trusted);
    EXPECT_NEAR(r.offsetMs, 80, 5);
    EXPECT_TRUE(game.IsShown("KeepButton"));
    EXPECT_FALSE(game.IsShown("TapButton"));
    // A late habit is shown with a plus sign.
    EXPECT_NE(game.Label("ResultText").find("+"), std::string::npos) << game.Label("ResultText");
  }
  ASSERT_TRUE(game.Tap("KeepButton"));
  game.ReopenPrefs();
  // The fallback is far outside the expected range, so a missing key fails.
  EXPECT_NEAR(game.Prefs().GetInt(Keys::TIMING_OFFSET, -999), 80, 5);
  EXPECT_NEAR(SettingsData::Entity().timingOffsetMs, 80, 5);
  EXPECT_FALSE(game.IsShown("KeepButton"));
}

TEST_F(TimingScreen, AWildSpreadIsSaidAndNothingIsStored) {
  std::vector<double> offsets;
  // Early by 200 ms and late by 220 in turn: the mean is only 10 ms, so the spread alone must give
  // the taps away.
  for (int i = 0; i < TimingManager::TAPS; ++i) offsets.push_back(i % 2 ? 0.220 : -0.200);
  TapAt(offsets, [&] { game.Tap("TapButton"); });
  const auto& r = Manager().Outcome();
  ASSERT_TRUE(r.done);
  EXPECT_FALSE(r.trusted);
  EXPECT_GT(r.spreadMs, TimingManager::TRUSTED_SPREAD_MS);
  EXPECT_FALSE(game.IsShown("KeepButton"));
  EXPECT_TRUE(game.IsShown("AgainButton"));
  Manager().OnKeep();  // even called directly, an untrusted offset is not kept
  game.ReopenPrefs();
  EXPECT_FALSE(game.Prefs().HasKey(Keys::TIMING_OFFSET));
  EXPECT_EQ(SettingsData::Entity().timingOffsetMs, 0);
}

TEST_F(TimingScreen, TwoTapsOnOneClickCountOnceAndAnEndedTrackAsksForAnotherGo) {
  game.Tap("TapButton");
  game.Tap("TapButton");
  EXPECT_EQ(game.Label("TapCount"), "1 / " + std::to_string(TimingManager::TAPS));
  // Nobody taps: the click track runs out and the screen offers to start again.
  for (int i = 0; i < static_cast<int>(30 / DT) && game.IsShown("TapButton"); ++i) game.Step(1, DT);
  // The wait above is capped at 30 seconds of game time, 7200 frames, so a track that never ends
  // fails here.
  EXPECT_FALSE(game.IsShown("TapButton"));
  EXPECT_TRUE(game.IsShown("AgainButton"));
  // Running out of clicks is not a result: with a single tap counted there is nothing to offer.
  EXPECT_FALSE(Manager().Outcome().done);
  ASSERT_TRUE(game.Tap("AgainButton"));
  EXPECT_TRUE(game.IsShown("TapButton"));
  EXPECT_EQ(game.Label("TapCount"), "0 / " + std::to_string(TimingManager::TAPS));
}

TEST_F(TimingScreen, BackReturnsToTheSettings) {
  game.Key("Escape");
  game.Step(2, DT);
  EXPECT_EQ(game.SceneName(), "Settings");
}

TEST(TimingScreenFit, LabelsFitInBothLanguages) {
  zolvani::testing::LabelFit{}.ExpectSceneFits(TimingManager::SCENE_NAME);
}

TEST(TimingTaps, OffsetsAreMeasuredFromTheNearestClick) {
  // Clicks fall at 0.0, 0.6, 1.2 and so on, and a tap belongs to the click within half a beat, 0.3
  // s.
  zolvani::TapTiming taps(0.0, 0.6);
  EXPECT_FALSE(taps.Add(-0.4)) << "before the first click's half beat";
  EXPECT_TRUE(taps.Add(0.65));   // click 1, +50 ms
  EXPECT_FALSE(taps.Add(0.70));  // click 1 again
  EXPECT_TRUE(taps.Add(1.15));   // click 2, -50 ms
  EXPECT_EQ(taps.Count(), 2);
  EXPECT_NEAR(taps.MeanMs(), 0, 1e-6);
  // The sample standard deviation, dividing by n - 1: deviations of +50 and -50 give the root of
  // 5000, about 70.7 ms.
  EXPECT_NEAR(taps.SpreadMs(), std::sqrt(2 * 50.0 * 50.0), 1e-6);
}

}  // namespace
