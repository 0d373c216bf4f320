/*
 * Drives the two answer buttons of a small play scene frame by frame, starting bounces and shakes
 * while earlier ones still run, and checks that size and position come back to their resting
 * values. An effect is started before the frame's step, so that same step already advances it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PlayScene.h"
#include "play/AnswerButtonEffects.h"

namespace zolvani::testing {
namespace {

// Member order matters: the scene must exist before the buttons are looked up in it, and it
// outlives the effects attached to them.
struct Pair {
  PlayScene scene;
  AnswerButtonEffects effects;
  engine::Object& left = scene.Get("OptionLeft");
  engine::Object& right = scene.Get("OptionRight");
  Pair() { effects.Attach({&left, &right}); }
};

float Size(const engine::Object& o) {
  return o.LocalScale().x;
}

TEST(AnswerButtonEffects, BothButtonsRestAtOneSizeOutsideTheirOwnBounce) {
  // Presses, as (frame, left?); whatever the order, a button that is not bouncing rests at the
  // size of its partner that is not bouncing either.
  const std::vector<std::vector<std::pair<int, bool>>> runs = {
      {{0, true}},
      {{0, true}, {10, false}},
      {{0, true}, {15, true}},  // a bounce on a bounce
      {{0, false}, {40, false}, {41, true}}};
  for (const auto& presses : runs) {
    Pair p;
    EXPECT_FLOAT_EQ(Size(p.left), AnswerButtonEffects::REST_SCALE);
    EXPECT_FLOAT_EQ(Size(p.right), AnswerButtonEffects::REST_SCALE);
    // Far enough back that a button not yet pressed counts as resting from frame 0.
    int lastLeft = -1000, lastRight = -1000;
    float peak = 0;
    // Rounded up, and compared with <= below, so the frame in which a bounce ends is not yet held
    // to the resting size. A second press moves the start and so extends the wait.
    const int bounceFrames = static_cast<int>(std::ceil(AnswerButtonEffects::BOUNCE_SECONDS / PlayScene::DT));
    for (int frame = 0; frame < 120; ++frame) {
      for (auto [at, isLeft] : presses)
        if (at == frame) {
          p.effects.Bounce(isLeft ? p.left : p.right);
          (isLeft ? lastLeft : lastRight) = frame;
        }
      p.scene.H().Step(1, PlayScene::DT);
      peak = std::max({peak, Size(p.left), Size(p.right)});
      const bool leftBusy = frame - lastLeft <= bounceFrames, rightBusy = frame - lastRight <= bounceFrames;
      if (!leftBusy) {
        EXPECT_FLOAT_EQ(Size(p.left), AnswerButtonEffects::REST_SCALE) << "frame " << frame;
      }
      if (!rightBusy) {
        EXPECT_FLOAT_EQ(Size(p.right), AnswerButtonEffects::REST_SCALE) << "frame " << frame;
      }
    }
    // The resting checks alone would pass if Bounce did nothing.
    EXPECT_GE(peak, 1.0f - 1e-4f) << "a bounce grows the button to full size";
  }
}

TEST(AnswerButtonEffects, ShakesOneOnAnotherNeverWalkTheButtonAway) {
  Pair p;
  const engine::Vec3 home = p.left.LocalPosition();
  float widest = 0;
  for (int frame = 0; frame < 200; ++frame) {
    // Twenty presses, the last at frame 133, which leaves 67 steps for the final shake to end
    // before the position is compared.
    if (frame % 7 == 0 && frame < 140) p.effects.Shake(p.left);  // a press every 0.12 s, mid-shake
    p.scene.H().Step(1, PlayScene::DT);
    const engine::Vec3 at = p.left.LocalPosition();
    widest = std::max(widest, std::hypot(at.x - home.x, at.y - home.y));
  }
  EXPECT_GT(widest, 1.0f);  // it did shake
  // Measured from the first resting place: a shake that took the already displaced position as its
  // centre would let the offsets add up beyond the strength.
  EXPECT_LE(widest, AnswerButtonEffects::SHAKE_STRENGTH + 1e-3f);
  // Compared exactly, so not even a small leftover from twenty shakes is accepted.
  EXPECT_EQ(p.left.LocalPosition(), home);
  EXPECT_EQ(p.right.LocalPosition(), p.scene.Get("OptionRight").LocalPosition());
}

TEST(AnswerButtonEffects, ShakeLastsOneSecondAndLeavesTheSizeAlone) {
  Pair p;
  const engine::Vec3 home = p.right.LocalPosition();
  p.effects.Shake(p.right);
  p.scene.H().StepSeconds(0.5f);
  EXPECT_NE(p.right.LocalPosition(), home);
  EXPECT_FLOAT_EQ(Size(p.right), AnswerButtonEffects::REST_SCALE);
  // Brings the total to 1.05 s, just past the end of the shake.
  p.scene.H().StepSeconds(0.55f);
  EXPECT_EQ(p.right.LocalPosition(), home);
}

}  // namespace
}  // namespace zolvani::testing
