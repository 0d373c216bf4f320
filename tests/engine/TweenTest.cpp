/*
 * Checks the tween engine by stepping time by hand and reading back what the objects look like.
 * The ease curves are tested as plain functions, while the other tests create tweens from a Tweens
 * container, call Update with chosen time steps, and compare positions, scales or a log of
 * callbacks with worked values. A created tween changes nothing until an update, or a call such as
 * Complete, reaches it. Tests hold on to the returned pointer because the container drops finished
 * tweens, and the pointer is then the way to ask whether one completed or was killed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/Tween.h"

using namespace engine;

namespace {

// Tolerance for values in the middle of a tween, where float rounding shows. End values are mostly
// compared with EXPECT_EQ instead, because a tween must land on its end exactly.
constexpr float EPS = 1e-4f;

void ExpectVec(Vec3 actual, Vec3 expected, float eps = EPS) {
  EXPECT_NEAR(actual.x, expected.x, eps);
  EXPECT_NEAR(actual.y, expected.y, eps);
  EXPECT_NEAR(actual.z, expected.z, eps);
}

// The test framework builds a new fixture for each test, so no tween, position or log entry
// carries over. The object is held by a shared pointer so that a test can destroy it with
// a.reset() while tweens still aim at it.
class TweenTest : public ::testing::Test {
 protected:
  // Feeds the same step to both clocks, the scaled one first and the unscaled one second. A test
  // that needs them to differ calls Update itself.
  void Run(float dt) { tweens.Update(dt, dt); }
  // Frames of `dt` until `seconds` have passed.
  void RunFor(float seconds, float dt = 1.0f / 64) {
    // The small slack keeps a rounding error in t from adding one frame too many. The default step
    // of 1/64 is exact in binary, so 3 seconds are 192 frames with no drift.
    for (float t = 0; t < seconds - 1e-6f; t += dt) Run(dt);
  }

  Tweens tweens;
  std::shared_ptr<Object> a = std::make_shared<Object>("A");
  std::vector<std::string> log;
};

// ---- eases -------------------------------------------------------------------------------------

TEST(EaseTest, CurvesAtKnownPoints) {
  struct Case {
    Ease ease;
    float t, expected;
  };
  // Worked values: OUT_QUAD at 0.25 is 1 - 0.75 * 0.75 = 0.4375. OUT_BOUNCE is sampled on three
  // different arcs, the first being 7.5625 * t * t, which gives 0.3025 at 0.2. OUT_ELASTIC crosses
  // 1 at 0.075, before its first crest of about 1.354 at 0.15.
  const Case cases[] = {
      {Ease::LINEAR, 0.25f, 0.25f},
      {Ease::LINEAR, 0.5f, 0.5f},
      {Ease::OUT_QUAD, 0.25f, 0.4375f},
      {Ease::OUT_QUAD, 0.5f, 0.75f},
      {Ease::OUT_QUAD, 0.9f, 0.99f},
      {Ease::OUT_BOUNCE, 0.2f, 0.3025f},
      {Ease::OUT_BOUNCE, 0.5f, 0.765625f},
      {Ease::OUT_BOUNCE, 0.8f, 0.94f},
      {Ease::OUT_ELASTIC, 0.15f, 1.0f + std::pow(2.0f, -1.5f)},  // the first crest
      {Ease::OUT_ELASTIC, 0.075f, 1.0f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, EPS)
        << "ease " << static_cast<int>(c.ease) << " at " << c.t;
}

// Exact comparison on purpose: a curve that ended at 0.9999 would leave objects slightly off their
// end value. Times outside 0 to 1, as when a frame overshoots the duration, are clamped to the
// nearer end.
TEST(EaseTest, EveryCurveStartsAndEndsExactlyEvenOutsideTheRange) {
  for (Ease e : {Ease::LINEAR, Ease::OUT_QUAD, Ease::OUT_ELASTIC, Ease::OUT_BOUNCE}) {
    EXPECT_EQ(Evaluate(e, 0), 0.0f);
    EXPECT_EQ(Evaluate(e, 1), 1.0f);
    EXPECT_EQ(Evaluate(e, -0.5f), 0.0f);
    EXPECT_EQ(Evaluate(e, 1.5f), 1.0f);
  }
}

// The first crest is about 1.354, so 1.3 leaves room for sampling in steps of 0.01. At 0.99 the
// swing has shrunk to at most 2^-9.9, about 0.001, which fits the 0.002 tolerance.
TEST(EaseTest, ElasticOvershootsThenSettles) {
  float peak = 0;
  for (int i = 1; i < 100; ++i) peak = std::max(peak, Evaluate(Ease::OUT_ELASTIC, i / 100.0f));
  EXPECT_GT(peak, 1.3f);
  EXPECT_NEAR(Evaluate(Ease::OUT_ELASTIC, 0.99f), 1.0f, 0.002f);
}

// ---- primitive tweens --------------------------------------------------------------------------

TEST_F(TweenTest, PrimitivesFollowTheDefaultOutQuadEase) {
  // Each tween goes from 0 to 8 (in the component it drives) over 2 s.
  struct Case {
    const char* name;
    // All factories share one signature so that the table can hold them. The float reference
    // matters just to the Value case, and the object to the others.
    std::function<TweenPtr(Tweens&, Object&, float&)> make;
    std::function<float(const Object&, float)> read;
  };
  const Case cases[] = {
      {"Scale",
       [](Tweens& t, Object& o, float&) {
         return t.Scale(o, {8, 8, 8}, 2);
       },
       [](const Object& o, float) { return o.LocalScale().y; }},
      {"Move",
       [](Tweens& t, Object& o, float&) {
         return t.Move(o, {0, 8, 0}, 2);
       },
       [](const Object& o, float) { return o.WorldPosition().y; }},
      {"MoveX", [](Tweens& t, Object& o, float&) { return t.MoveX(o, 8, 2); },
       [](const Object& o, float) { return o.WorldPosition().x; }},
      {"LocalMoveBy",
       [](Tweens& t, Object& o, float&) {
         return t.LocalMoveBy(o, {0, 8, 0}, 2);
       },
       [](const Object& o, float) { return o.LocalPosition().y; }},
      {"Value",
       [](Tweens& t, Object&, float& v) {
         return t.Value([&v] { return v; }, [&v](float x) { v = x; }, 8, 2);
       },
       [](const Object&, float v) { return v; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Tweens tw;
    auto o = std::make_shared<Object>("O");
    // Scale starts at one by default, so it is zeroed here to let the Scale case run from 0 to 8
    // like the rest.
    o->SetLocalScale({0, 0, 0});
    float value = 0;
    auto t = c.make(tw, *o, value);
    EXPECT_EQ(c.read(*o, value), 0.0f) << "nothing moves before the first update";
    // A quarter of the 2 s gives 8 * 0.4375 = 3.5, and the next half second gives 8 * 0.75 = 6.
    tw.Update(0.5f, 0.5f);
    EXPECT_NEAR(c.read(*o, value), 8 * 0.4375f, EPS);
    tw.Update(0.5f, 0.5f);
    EXPECT_NEAR(c.read(*o, value), 8 * 0.75f, EPS);
    // Total time is now 2.5 s, past the 2 s duration, so this also checks that the extra half
    // second does not carry the value beyond 8.
    tw.Update(1.5f, 1.5f);
    EXPECT_EQ(c.read(*o, value), 8.0f) << "ends exactly on its end value";
    EXPECT_TRUE(t->IsComplete());
    EXPECT_EQ(tw.Count(), 0u) << "auto-killed once complete";
  }
}

TEST_F(TweenTest, AnElasticScaleOvershootsItsEndAndSettlesOnIt) {
  a->SetLocalScale({0.9f, 0.9f, 0.9f});
  tweens.Scale(*a, {1, 1, 1}, 0.5f)->SetEase(Ease::OUT_ELASTIC);
  float peak = 0;
  // 32 frames of 1/64 s are exactly the 0.5 s duration, so the last frame lands on the end. The
  // scale travels 0.1, and a crest of about 0.35 of that peaks near 1.035, above the 1.02 asked
  // for.
  for (int i = 0; i < 32; ++i) {
    Run(1.0f / 64);
    peak = std::max(peak, a->LocalScale().x);
  }
  EXPECT_GT(peak, 1.02f) << "the bounce of a right answer goes past full size";
  EXPECT_EQ(a->LocalScale().x, 1.0f);
}

TEST_F(TweenTest, LocalMoveByIsRelativeAndMoveXLeavesTheOtherAxesAlone) {
  a->SetLocalPosition({1, 2, 0});
  // Two tweens drive one object at the same time. Half-way, x is 1 + 4 / 2 = 3 and y is 2 + 70 / 2
  // = 37, so neither may overwrite the axis that the other one moves.
  tweens.LocalMoveBy(*a, {0, 70, 0}, 1)->SetEase(Ease::LINEAR);
  tweens.MoveX(*a, 5, 1)->SetEase(Ease::LINEAR);
  Run(0.5f);
  ExpectVec(a->LocalPosition(), {3, 37, 0});
  Run(0.5f);
  ExpectVec(a->LocalPosition(), {5, 72, 0});
}

TEST_F(TweenTest, ZeroDurationAppliesTheEndValueOnTheFirstUpdate) {
  auto t = tweens.Scale(*a, {0.9f, 0.9f, 0.9f}, 0);
  EXPECT_EQ(a->LocalScale(), Vec3::One());
  // Even a step of no time counts as an update, and that is enough to finish a tween of zero
  // length. Creating it left the scale untouched.
  Run(0);
  EXPECT_EQ(a->LocalScale(), (Vec3{0.9f, 0.9f, 0.9f}));
  EXPECT_TRUE(t->IsComplete());
}

TEST_F(TweenTest, UnscaledTweensUseTheUnscaledClock) {
  // SetUpdate(true) makes the tween follow the second argument of Update. The factory returns a
  // pointer but the setters return a reference, hence the arrow first and the dot after it.
  tweens.MoveX(*a, 1, 1)->SetEase(Ease::LINEAR).SetUpdate(true);
  auto b = std::make_shared<Object>("B");
  tweens.MoveX(*b, 1, 1)->SetEase(Ease::LINEAR);
  tweens.Update(0, 0.25f);  // the game is paused: scaled time stands still
  EXPECT_NEAR(a->LocalPosition().x, 0.25f, EPS);
  EXPECT_EQ(b->LocalPosition().x, 0.0f);
}

TEST_F(TweenTest, ATweenWhoseTargetIsGoneDoesNothing) {
  bool done = false;
  tweens.Scale(*a, {2, 2, 2}, 1)->OnComplete([&] { done = true; });
  // This was the last owner, so the object is destroyed while its tween is still running. The two
  // runs add up to 1.1 s, enough to pass the 1 s duration.
  a.reset();
  Run(0.5f);
  Run(0.6f);
  EXPECT_TRUE(done) << "an unlinked tween still runs its course, touching nothing";
}

TEST_F(TweenTest, ALinkedTweenDiesWithItsObjectWithoutCallbacks) {
  bool done = false;
  auto t = tweens.Scale(*a, {2, 2, 2}, 1);
  t->SetLink(*a).OnComplete([&] { done = true; });
  // The paused sequence takes no time from updates, so its end can come just from the link check,
  // which must therefore cover paused tweens as well.
  auto paused = tweens.Sequence();
  paused->AppendInterval(1).SetLink(*a).Pause();
  Run(0.5f);
  a.reset();
  Run(0.6f);
  EXPECT_FALSE(done);
  EXPECT_FALSE(t->IsActive());
  EXPECT_FALSE(paused->IsActive()) << "paused tweens die with their link too";
  EXPECT_EQ(tweens.Count(), 0u);
}

// ---- shake -------------------------------------------------------------------------------------

TEST_F(TweenTest, ShakeStaysWithinItsStrengthFadesAndEndsExactlyAtTheStart) {
  Random rng(7);
  tweens.SetRandom(&rng);
  a->SetLocalPosition({10.3f, -4.1f, 2});
  // Duration 1 and strength 4. The last two flags are snapping and fading out: off and on here, on
  // and off in the next test.
  tweens.ShakeAnchorPos(*a, 1, 4, 10, 90, false, true);
  float early = 0, late = 0;
  bool moved = false;
  // 63 frames stop one short of the 1 s duration. The separate Run after the loop is the 64th and
  // must put the object back exactly, with no leftover offset.
  for (int i = 0; i < 63; ++i) {
    Run(1.0f / 64);
    Vec3 off = a->LocalPosition() - Vec3{10.3f, -4.1f, 2};
    float r = std::hypot(off.x, off.y);
    // The strength bounds the length of the offset, not x and y separately, so a diagonal offset
    // of (4, 4) would fail here.
    EXPECT_LE(r, 4 + EPS);
    EXPECT_EQ(off.z, 0.0f);
    moved = moved || r > 1;
    if (i < 16) early = std::max(early, r);  // first quarter
    if (i >= 48) late = std::max(late, r);   // last quarter
  }
  EXPECT_TRUE(moved);
  EXPECT_GT(early, 3.0f);
  EXPECT_LT(late, 2.0f) << "the shake fades out";
  Run(1.0f / 64);
  EXPECT_EQ(a->LocalPosition(), (Vec3{10.3f, -4.1f, 2}));
}

TEST_F(TweenTest, ShakeSnapsToWholeUnitsAndReplaysTheSamePathOnRestart) {
  a->SetLocalPosition({0.5f, 0.5f, 0});
  auto t = tweens.ShakeAnchorPos(*a, 1, 4, 10, 90, true, false);
  t->SetAutoKill(false);
  std::vector<Vec3> first, second;
  // 20 frames of 0.03 s cover 0.6 s of the 1 s shake, so Restart is called in the middle of the
  // run.
  for (int i = 0; i < 20; ++i) {
    Run(0.03f);
    // Snapping applies to the offset and not to the position: starting from 0.5, the object sits
    // at values such as 1.5, whose offset is whole.
    Vec3 off = a->LocalPosition() - Vec3{0.5f, 0.5f, 0};
    EXPECT_EQ(off.x, std::round(off.x));
    EXPECT_EQ(off.y, std::round(off.y));
    first.push_back(a->LocalPosition());
  }
  t->Restart();
  for (int i = 0; i < 20; ++i) {
    Run(0.03f);
    second.push_back(a->LocalPosition());
  }
  EXPECT_EQ(first, second);
}

TEST_F(TweenTest, ShakeDirectionsComeFromTheSharedGenerator) {
  // Each call builds its own generator, container and object, so the seed is the one thing that
  // can make two paths differ.
  auto pathWith = [](uint64_t seed) {
    Random rng(seed);
    Tweens tw;
    tw.SetRandom(&rng);
    auto o = std::make_shared<Object>("O");
    tw.ShakeAnchorPos(*o, 1, 4, 10, 90, false, false);
    std::vector<Vec3> path;
    for (int i = 0; i < 10; ++i) {
      tw.Update(0.05f, 0.05f);
      path.push_back(o->LocalPosition());
    }
    return path;
  };
  EXPECT_EQ(pathWith(1), pathWith(1));
  EXPECT_NE(pathWith(1), pathWith(2));
  // Without a generator the shake still works, from a fixed local one.
  tweens.ShakeAnchorPos(*a, 0.5f, 4, 10, 90, false, false);
  Run(0.12f);
  EXPECT_NE(a->LocalPosition(), Vec3{});
}

// ---- sequences ---------------------------------------------------------------------------------

TEST_F(TweenTest, SequenceRunsStepsInTimeOrderAndSameTimeStepsInInsertionOrder) {
  auto note = [&](std::string s) { return [this, s] { log.push_back(s); }; };
  auto seq = tweens.Sequence();
  // Append puts a step at the current end and moves that end on, Join starts with the last
  // appended tween, and Insert takes an absolute time. The end goes from 0 to 1 with the move and
  // to 2 with the interval. The inserted steps lie inside that span, so the duration stays 2.
  seq->AppendCallback(note("a0"))
      .Append(tweens.MoveX(*a, 1, 1))  // 0..1
      .Join(tweens.Scale(*a, {0, 0, 0}, 0.5f))
      .InsertCallback(0.5f, note("b0.5"))
      .AppendCallback(note("c1"))
      .InsertCallback(0.5f, note("d0.5"))
      .AppendInterval(1)  // 1..2
      .AppendCallback(note("e2"))
      .Insert(0.25f, tweens.Value([] { return 0.0f; },
                                  [&](float) {
                                    // The setter may run several times while its tween is active.
                                    // Skipping a repeated "v" keeps the log independent of how
                                    // many times that happens.
                                    if (log.empty() || log.back() != "v") log.push_back("v");
                                  },
                                  1, 0.1f));
  EXPECT_FLOAT_EQ(seq->Duration(), 2);
  Run(0.3f);
  EXPECT_EQ(log, (std::vector<std::string>{"a0", "v"}));
  // The joined scale began at 0 and is 0.3 / 0.5 = 0.6 of the way through. The ease gives 1 - 0.4
  // * 0.4 = 0.84, so the scale has dropped from 1 to 0.16.
  EXPECT_NEAR(a->LocalScale().x, 1 - Evaluate(Ease::OUT_QUAD, 0.6f), EPS)
      << "Join starts with the last append";
  Run(5);
  EXPECT_EQ(log, (std::vector<std::string>{"a0", "v", "b0.5", "d0.5", "c1", "e2"}));
  EXPECT_TRUE(seq->IsComplete());
  EXPECT_EQ(tweens.Count(), 0u) << "the children went with their sequence";
}

TEST_F(TweenTest, ALongFrameStopsAtEveryStepOnTheWay) {
  // A callback half-way sees the world as it is half-way, even when one frame covers it all.
  auto seq = tweens.Sequence();
  // The move covers 2 units in 2 s, so x equals the sequence time and each captured value tells
  // when its step ran. The -1 start values would show up if a callback was not called.
  float seenX = -1, seenScale = -1, startX = -1;
  // SetEase returns a reference while Append is given a shared pointer, so shared_from_this turns
  // the one back into the other.
  seq->Append(tweens.MoveX(*a, 2, 2)->SetEase(Ease::LINEAR).shared_from_this())
      .InsertCallback(0.5f, [&] { seenX = a->LocalPosition().x; })
      .Insert(0.75f, tweens.Value([&] { return startX = a->LocalPosition().x; }, [](float) {}, 0, 0.5f))
      .Insert(1, tweens.Scale(*a, {3, 3, 3}, 0))
      .InsertCallback(1, [&] { seenScale = a->LocalScale().x; })
      .OnComplete([&] { log.push_back("done"); });
  Run(10);
  EXPECT_NEAR(seenX, 0.5f, EPS);
  EXPECT_NEAR(startX, 0.75f, EPS) << "a later step captures its start when it is reached";
  EXPECT_EQ(seenScale, 3.0f) << "the zero-length step inserted first comes first";
  EXPECT_EQ(a->LocalPosition().x, 2.0f);
  EXPECT_EQ(log, std::vector<std::string>{"done"});
}

TEST_F(TweenTest, PauseHoldsAndPlayResumes) {
  auto t = tweens.MoveX(*a, 1, 1);
  t->SetEase(Ease::LINEAR);
  Run(0.25f);
  t->Pause();
  EXPECT_FALSE(t->IsPlaying());
  // Time spent paused is dropped, not saved up: after Play the tween goes on from 0.25 and reaches
  // 0.5, although 1 s has passed in all.
  Run(0.5f);
  EXPECT_NEAR(a->LocalPosition().x, 0.25f, EPS);
  t->Play();
  Run(0.25f);
  EXPECT_NEAR(a->LocalPosition().x, 0.5f, EPS);
}

// The combo popup: show, float up 70 over 0.6 s, hide, drop back at once; paused, kept, restarted.
TweenPtr ComboPopup(Tweens& tweens, Object& label, Object& owner) {
  auto seq = tweens.Sequence();
  seq->Append(tweens.Scale(label, Vec3::One(), 0))
      .Append(tweens.LocalMoveBy(label, {0, 70, 0}, 0.6f))
      .Append(tweens.Scale(label, {0, 0, 0}, 0))
      .Append(tweens.LocalMoveBy(label, {0, -70, 0}, 0));
  // Pausing before any update keeps the popup still when autoplay is on. Keeping it after
  // completion allows later restarts, and the link ties its life to the owner, not to the label it
  // moves.
  seq->Pause();
  seq->SetAutoKill(false).SetLink(owner);
  return seq;
}

TEST_F(TweenTest, RestartReplaysFromTheCapturedStartEvenMidWay) {
  auto owner = std::make_shared<Object>("Manager");
  a->SetLocalPosition({0, 100, 0});
  a->SetLocalScale({0, 0, 0});
  auto popup = ComboPopup(tweens, *a, *owner);
  Run(1);
  EXPECT_EQ(a->LocalPosition().y, 100.0f) << "paused until restarted";

  popup->Restart();
  // 0.3 s is half of the 0.6 s rise, so the label is at 100 + 70 * 0.75 = 152.5.
  Run(0.3f);
  EXPECT_EQ(a->LocalScale(), Vec3::One());
  EXPECT_NEAR(a->LocalPosition().y, 100 + 70 * 0.75f, EPS);

  popup->Restart();  // mid-way: over again from where the first run started
  // The rewind shows at once, without waiting for an update. The relative move must reuse its
  // captured start of 100; taking the current 152.5 instead would push the label higher with each
  // restart.
  EXPECT_EQ(a->LocalPosition().y, 100.0f);
  Run(0.3f);
  EXPECT_NEAR(a->LocalPosition().y, 100 + 70 * 0.75f, EPS);
  // 0.7 s in all passes the 0.6 s rise, so the zero-length hide and drop run as well. Up 70 and
  // down 70 brings the label back to 100.
  Run(0.4f);
  EXPECT_EQ(a->LocalPosition().y, 100.0f);
  EXPECT_EQ(a->LocalScale(), (Vec3{0, 0, 0}));
  EXPECT_TRUE(popup->IsComplete());
  EXPECT_TRUE(popup->IsActive()) << "kept after completing";
  EXPECT_EQ(tweens.Count(), 1u);

  popup->Restart();
  Run(0.3f);
  EXPECT_NEAR(a->LocalPosition().y, 100 + 70 * 0.75f, EPS);
}

// ---- complete and kill -------------------------------------------------------------------------

TEST_F(TweenTest, CompleteJumpsToTheEndSkippingCallbacksAhead) {
  // The result timeline in small: a wait, sounds, a gauge fill that has not begun, a judgement.
  float gauge = 1;
  auto seq = tweens.Sequence();
  seq->AppendInterval(2)
      .AppendCallback([&] { log.push_back("sound@2"); })
      .Insert(2, tweens.MoveX(*a, 5, 1.5f)->SetEase(Ease::OUT_BOUNCE).shared_from_this())
      .InsertCallback(5.5f, [&] { log.push_back("sound@5.5"); })
      .Insert(5.5f, tweens.Value([&] { return gauge; }, [&](float v) { gauge = v; }, 0.25f, 1.5f))
      .InsertCallback(8, [&] { log.push_back("judge@8"); })
      .OnComplete([&] { log.push_back("complete"); });
  // At 4 s the first sound has played and the move, from 2 to 3.5 s, is over, while the gauge
  // tween at 5.5 s has not started.
  RunFor(4);
  ASSERT_EQ(log, std::vector<std::string>{"sound@2"});
  // Completing still applies the end values of steps that have not begun, so the gauge reaches
  // 0.25. The callbacks ahead are skipped, but the sequence's own OnComplete runs.
  tweens.CompleteAll();
  EXPECT_EQ(log, (std::vector<std::string>{"sound@2", "complete"}));
  EXPECT_EQ(gauge, 0.25f);
  EXPECT_EQ(a->LocalPosition().x, 5.0f);
  EXPECT_TRUE(seq->IsComplete());
  EXPECT_EQ(tweens.Count(), 0u);
  Run(10);
  EXPECT_EQ(log.size(), 2u) << "nothing runs after completing";
}

TEST_F(TweenTest, TheCompletionStepRunsAfterTheLastStepsAtTheNaturalEnd) {
  auto seq = tweens.Sequence();
  seq->AppendInterval(1).AppendCallback([&] { log.push_back("last"); }).OnComplete([&] {
    log.push_back("complete");
  });
  // The last callback sits exactly on the 1 s end. Stopping at 0.99 shows it is not early, and the
  // next frame crosses the end and must run it before OnComplete.
  Run(0.99f);
  EXPECT_TRUE(log.empty());
  Run(0.02f);
  EXPECT_EQ(log, (std::vector<std::string>{"last", "complete"}));
}

TEST_F(TweenTest, CompleteWorksOnPausedAndNeverStartedTweens) {
  tweens.SetAutoPlay(false);
  a->SetLocalScale({0, 0, 0});
  auto owner = std::make_shared<Object>("Manager");
  auto popup = ComboPopup(tweens, *a, *owner);
  auto move = tweens.MoveX(*a, 3, 1);
  move->OnComplete([&] { log.push_back("move"); });
  // With autoplay off, and the popup paused besides, this half second moves nothing. CompleteAll
  // must reach both tweens all the same, bringing x to 3 and y through +70 and -70 back to 0.
  Run(0.5f);
  tweens.CompleteAll();
  EXPECT_EQ(a->LocalPosition(), (Vec3{3, 0, 0}));
  EXPECT_EQ(a->LocalScale(), (Vec3{0, 0, 0}));
  EXPECT_EQ(log, std::vector<std::string>{"move"});
  EXPECT_TRUE(popup->IsComplete());
  move->Complete();  // twice is once
  EXPECT_EQ(log.size(), 1u);
}

TEST_F(TweenTest, KillStopsWithoutCallbacks) {
  auto seq = tweens.Sequence();
  seq->AppendInterval(0.5f).AppendCallback([&] { log.push_back("step"); }).OnComplete([&] {
    log.push_back("complete");
  });
  Run(0.25f);
  seq->Kill();
  // Calls on a killed tween do nothing, so neither of these may run a callback or bring the
  // sequence back. The pointer held here keeps the object valid for them.
  seq->Complete();
  seq->Restart();
  Run(1);
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(seq->IsActive());
  EXPECT_EQ(tweens.Count(), 0u);
}

// ---- loops -------------------------------------------------------------------------------------

// The pressed button's blink: full size, wait, gone, wait, for ever.
TweenPtr Flash(Tweens& tweens, Object& o) {
  // The closing interval is what makes the hidden phase last: without it the next loop would show
  // the object again at the very instant it was hidden. One loop takes 0.3 s.
  auto seq = tweens.Sequence();
  seq->Append(tweens.Scale(o, Vec3::One(), 0))
      .AppendInterval(0.15f)
      .Append(tweens.Scale(o, {0, 0, 0}, 0))
      .AppendInterval(0.15f)
      .SetLoops(-1)
      .SetAutoKill(false)
      .SetLink(o);
  // Restart starts the blink even when autoplay is off.
  seq->Restart();
  return seq;
}

TEST_F(TweenTest, AnEndlessLoopStartsOverFromItsFirstStepUntilItsObjectGoes) {
  a->SetLocalScale({0.9f, 0.9f, 0.9f});
  auto flash = Flash(tweens, *a);
  int loopsStarted = 0;
  flash->InsertCallback(0, [&] { ++loopsStarted; });
  const float dt = 1.0f / 64;
  float t = 0;
  for (int frame = 0; frame < 128; ++frame) {
    Run(dt);
    t += dt;
    float phase = std::fmod(t, 0.3f);
    // Sums of frame times round to either side of a switch, so frames within 1 ms of one are
    // skipped, as both scales are acceptable there.
    if (std::fabs(phase - 0.15f) < 1e-3f || phase < 1e-3f || phase > 0.3f - 1e-3f) continue;
    ASSERT_EQ(a->LocalScale().x, phase < 0.15f ? 1.0f : 0.0f) << "at " << t;
  }
  // Loops begin at 0, 0.3 and so on up to 1.8 s, which makes 7. The long frame below ends at 2.9 s
  // and adds those at 2.1, 2.4 and 2.7.
  EXPECT_EQ(loopsStarted, 7) << "callbacks fire again each loop (2 s is 6.67 loops)";
  Run(0.9f);  // one long frame: three whole loops
  EXPECT_EQ(loopsStarted, 10);
  a.reset();
  Run(dt);
  EXPECT_FALSE(flash->IsActive());
  EXPECT_EQ(tweens.Count(), 0u);
}

TEST_F(TweenTest, FiniteLoopsAndCompletingAnEndlessOne) {
  auto counted = tweens.Sequence();
  int n = 0;
  counted->AppendCallback([&] { ++n; }).AppendInterval(0.1f).SetLoops(3);
  // Three loops need 0.3 s, and the rest of this long frame must not start a fourth.
  Run(5);
  EXPECT_EQ(n, 3);
  EXPECT_TRUE(counted->IsComplete());

  auto endless = tweens.MoveX(*a, 1, 1);
  endless->SetEase(Ease::LINEAR).SetLoops(-1).OnComplete([&] { log.push_back("complete"); });
  // 2.5 s is half-way through the third loop. A loop starts again from 0 instead of adding to the
  // last one, so x is 0.5 and not 2.5.
  Run(2.5f);
  EXPECT_NEAR(a->LocalPosition().x, 0.5f, EPS);
  endless->Complete();  // to the end of the loop it is in
  EXPECT_EQ(a->LocalPosition().x, 1.0f);
  EXPECT_EQ(log, std::vector<std::string>{"complete"});
  Run(0.5f);
  EXPECT_EQ(a->LocalPosition().x, 1.0f);
}

TEST_F(TweenTest, EmptyOrTinyEndlessLoopsDoNotHang) {
  int n = 0;
  tweens.Sequence()->AppendCallback([&] { ++n; }).SetLoops(-1);
  // Stepping through each loop of 1e-7 s would take about ten thousand million passes for the 1000
  // s frame below, so the update has to cut the work short to return at all.
  tweens.Sequence()->AppendInterval(1e-7f).SetLoops(-1);
  Run(0);
  Run(1000);
  EXPECT_EQ(n, 2) << "a loop that takes no time runs once a frame";
}

// ---- playing and the frame loop ----------------------------------------------------------------

TEST_F(TweenTest, WithAutoplayOffNothingStartsUntilPlayOrRestart) {
  tweens.SetAutoPlay(false);
  auto t = tweens.MoveX(*a, 1, 1);
  auto seq = tweens.Sequence();
  seq->AppendCallback([&] { log.push_back("seq"); });
  Run(0.5f);
  EXPECT_EQ(a->LocalPosition().x, 0.0f);
  EXPECT_TRUE(log.empty());
  t->Play();
  seq->Restart();
  // The half second before Play did not count, so the move is at half its time, which the default
  // ease turns into 0.75.
  Run(0.5f);
  EXPECT_NEAR(a->LocalPosition().x, 0.75f, EPS);
  EXPECT_EQ(log, std::vector<std::string>{"seq"});
}

TEST_F(TweenTest, CallbacksMayKillOrCompleteEverythingMidUpdate) {
  for (bool complete : {false, true}) {
    SCOPED_TRACE(complete ? "CompleteAll" : "KillAll");
    Tweens tw;
    std::vector<std::string> seen;
    auto o = std::make_shared<Object>("O");
    auto first = tw.Sequence();
    first->AppendCallback([&] {
      seen.push_back("first");
      // Changes the set of tweens while Update is still walking through it. The first sequence
      // must stop before its next callback. The second must not run its callback either, but
      // CompleteAll still fires its OnComplete.
      complete ? tw.CompleteAll() : tw.KillAll();
    });
    first->AppendCallback([&] { seen.push_back("first-later"); });
    auto second = tw.Sequence();
    second->AppendCallback([&] { seen.push_back("second"); }).AppendInterval(1).OnComplete([&] {
      seen.push_back("second-complete");
    });
    tw.Update(0.1f, 0.1f);
    if (complete)
      EXPECT_EQ(seen, (std::vector<std::string>{"first", "second-complete"}));
    else
      EXPECT_EQ(seen, std::vector<std::string>{"first"});
    tw.Update(2, 2);
    EXPECT_EQ(seen.size(), complete ? 2u : 1u);
    EXPECT_EQ(tw.Count(), 0u);
  }
}

TEST_F(TweenTest, CallbacksMayCreateAndRestartTweens) {
  auto seq = tweens.Sequence();
  int runs = 0;
  seq->AppendCallback([&] {
       ++runs;
       tweens.MoveX(*a, 1, 1)->SetEase(Ease::LINEAR);  // starts with the next update
     })
      .AppendInterval(0.5f)
      .AppendCallback([&] {
        // Restarts the sequence from inside its own callback until the third run. Capturing seq by
        // reference matters: a copy of the pointer stored in the sequence's own callback could
        // keep it alive for good.
        if (runs < 3) seq->Restart();
      })
      .SetAutoKill(false);
  // The move is created during this update and does not advance in it. The next 0.25 s brings x to
  // 0.25 and also takes the sequence to its 0.5 s end, where it restarts.
  Run(0.25f);
  EXPECT_EQ(a->LocalPosition().x, 0.0f);
  Run(0.25f);
  EXPECT_NEAR(a->LocalPosition().x, 0.25f, EPS);
  RunFor(3);
  EXPECT_EQ(runs, 3);
  EXPECT_TRUE(seq->IsComplete());
}

TEST_F(TweenTest, KillGenerationSparesOnlyTweensLinkedToLiveObjects) {
  auto survivor = std::make_shared<Object>("SoundManager");
  // A tween takes the generation that is current when it is created, so the three made before the
  // next SetGeneration belong to 1.
  tweens.SetGeneration(1);
  auto unlinked = tweens.MoveX(*a, 1, 1);
  auto linked = tweens.MoveX(*survivor, 1, 1);
  linked->SetLink(*survivor);
  auto gone = std::make_shared<Object>("Gone");
  auto linkedToGone = tweens.MoveX(*gone, 1, 1);
  linkedToGone->SetLink(*gone);
  // No update runs between this and KillGeneration, so the kill itself has to notice that the
  // linked object is gone.
  gone.reset();
  tweens.SetGeneration(2);
  // Has no link, like the first tween, and is spared purely because it belongs to generation 2.
  auto next = tweens.MoveX(*a, 1, 1);
  tweens.KillGeneration(1);
  EXPECT_FALSE(unlinked->IsActive());
  EXPECT_FALSE(linkedToGone->IsActive());
  EXPECT_TRUE(linked->IsActive());
  EXPECT_TRUE(next->IsActive());
  EXPECT_EQ(tweens.Count(), 2u);
}

}  // namespace
