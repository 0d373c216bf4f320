#include <gtest/gtest.h>

#include <cmath>

#include "play/MusicClock.h"

namespace zolvani::testing {
namespace {

constexpr float FRAME = 1.0f / 60.0f;

TEST(MusicClock, WithoutAHeardPositionItIsTheFrameClock) {
  MusicClock clock;
  clock.Start();
  for (int i = 0; i < 60; ++i) clock.Step(FRAME, -1);
  EXPECT_NEAR(clock.Now(), 1.0f, 1e-5);
  clock.Step(-0.5f, -1);  // a frame clock that stepped back does not take the play clock with it
  EXPECT_NEAR(clock.Now(), 1.0f, 1e-5);
}

TEST(MusicClock, FollowsTheMusicNeverBackwardsAndCatchesUpAtOnceAfterAStall) {
  struct Case {
    const char* what;
    double rate;   // music seconds per frame second
    int stallAt;   // frame of a 0.5 s stall that the frame clock caps at 0.1 s; -1 for none
    double noise;  // +- seconds of report jitter
  };
  for (Case c : {Case{"in step", 1.0, -1, 0.0}, Case{"music 0.1 % fast", 1.001, -1, 0.005},
                 Case{"music 0.1 % slow", 0.999, -1, 0.005}, Case{"a stall", 1.0, 600, 0.005}}) {
    SCOPED_TRACE(c.what);
    MusicClock clock;
    clock.Start();
    double wall = 0, worst = 0;
    float last = 0;
    for (int frame = 0; frame < 1800; ++frame) {
      const double step = frame == c.stallAt ? 0.5 : FRAME;
      wall += step;
      const double heard = wall * c.rate;
      const double jitter = c.noise * std::sin(frame * 2.3);
      const float now = clock.Step(static_cast<float>(std::min(step, 0.1)), heard + jitter);
      EXPECT_GE(now, last);
      last = now;
      if (frame > 30) worst = std::max(worst, std::fabs(now - heard));
    }
    EXPECT_LT(worst, 0.005) << "largest gap " << worst;
  }
}

TEST(MusicClock, AheadOfTheMusicItWaitsForIt) {
  MusicClock clock;
  clock.Start();
  for (int i = 0; i < 60; ++i) clock.Step(FRAME, -1);  // 1 s on frame time; the music starts late
  const float held = clock.Now();
  clock.Step(FRAME, 0.9);
  EXPECT_FLOAT_EQ(clock.Now(), held);
  for (int i = 0; i < 12; ++i) clock.Step(FRAME, 0.9 + (i + 1) * FRAME);
  EXPECT_NEAR(clock.Now(), 0.9 + 12 * FRAME, 0.01);
}

}  // namespace
}  // namespace zolvani::testing
