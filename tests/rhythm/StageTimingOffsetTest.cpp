#include <gtest/gtest.h>

#include "StageFixture.h"
#include "core/SettingsData.h"
#include "text/LocalizeManager.h"

namespace zolvani::testing {
namespace {

// The player's calibrated timing: a press is judged that many milliseconds earlier, and an ice cream
// that has passed stays to be eaten for as long, so a late presser keeps the whole window.
TEST(StageTimingOffset, APressIsJudgedAtItsTimeLessTheOffset) {
  struct Case {
    int offsetMs;
    float pressAfterBeat;  // seconds after the beat, by the play clock
    bool hit;
  };
  const Case cases[] = {
      {0, 0.00f, true},    {0, 0.27f, false},  // past the window: off the beat
      {80, 0.27f, true},   {80, 0.08f, true},  // 80 ms late by habit: on time
      {80, -0.14f, false},                     // early by 140, judged 220 early: off the beat
      {-80, -0.26f, true},                     // an early presser
      {300, 0.45f, true},                      // the largest offset still judges its whole window
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "offset " << c.offsetMs << " ms, press at +" << c.pressAfterBeat);
    Stage s("2.0,5.0");
    SettingsData::Entity().timingOffsetMs = c.offsetMs;
    ASSERT_TRUE(s.Load()) << s.H().Engine().LastError();
    s.StepUntilPlay();
    s.StepToClock(2.0f + c.pressAfterBeat);
    s.Press(true);
    EXPECT_EQ(s.Target(0) == nullptr, c.hit);
    EXPECT_EQ(s.H().Label("HiyokoText") == LocalizeManager::GetIncorrectRhythmText(), !c.hit);
    if (!c.hit) continue;
    // The second beat is still judged the same way, and an ice cream let pass is still missed.
    s.StepToClock(6.0f);
    EXPECT_EQ(s.LiveTargets(), 0);
    SettingsData::Entity().timingOffsetMs = 0;
  }
}

}  // namespace
}  // namespace zolvani::testing
