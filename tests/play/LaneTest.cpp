#include <gtest/gtest.h>

#include "PlayScene.h"
#include "play/Lane.h"

namespace zolvani::testing {
namespace {

// A lane on the small scene, advanced by frame time before each frame's contacts, as its owner does.
struct LaneRun {
  PlayScene scene;
  Lane lane;
  std::vector<int> misses;
  float justX = 0;

  explicit LaneRun(const std::vector<float>& beats, Lane::Options options = {}) {
    lane.OnMiss([this](int index) { misses.push_back(index); });
    lane.Make(beats, scene.Get("TargetPointRow"), scene.Get("JustPoint"), options);
    justX = scene.Get("JustPoint").WorldPosition().x;
    scene.H().Step(1);  // made when the scene starts, played later
    lane.Play();
  }
  float X(int index) { return lane.Target(index)->WorldPosition().x - justX; }
  void Frame(float dt = PlayScene::DT) {
    lane.Advance(dt);
    scene.H().Step(1, dt);
  }
  void RunTo(float laneTime) {
    while (lane.Time() + PlayScene::DT * 0.5f < laneTime) Frame();
  }
};

TEST(Lane, PointsMeetTheJustPointOnTheirBeatAtTheLanesSpeed) {
  struct Case {
    float speed;
    bool removeAtEnd;
  };
  for (Case c : {Case{2.0f, true}, Case{2.5f, false}}) {
    SCOPED_TRACE(c.speed);
    Lane::Options options;
    options.speed = c.speed;
    options.removeAtEnd = c.removeAtEnd;
    LaneRun run({1.0f, 1.3f}, options);
    ASSERT_EQ(run.lane.Count(), 2);
    EXPECT_NEAR(run.X(0), c.speed * 1.0f, 1e-4);
    EXPECT_NEAR(run.X(1), c.speed * 1.3f, 1e-4);
    EXPECT_EQ(run.lane.Target(0)->Parent(), &run.scene.Get("TargetPointRow"));
    EXPECT_EQ(run.lane.Target(0)->LocalScale(), (engine::Vec3{1.5f, 1.5f, 1}));
    run.RunTo(0.5f);
    EXPECT_NEAR(run.X(1) - run.X(0), c.speed * 0.3f, 1e-4);  // the spacing holds
    run.RunTo(1.0f);
    EXPECT_NEAR(run.X(0), 0.0f, 1e-4);  // on its beat at the just point
    // At the end of its run a point is as far left as it began right: removed, or halted there.
    run.RunTo(2.0f + 0.5f);
    if (c.removeAtEnd) {
      EXPECT_EQ(run.lane.Target(0), nullptr);
    } else {
      ASSERT_NE(run.lane.Target(0), nullptr);
      EXPECT_NEAR(run.X(0), -c.speed * 1.0f, 1e-4);
    }
  }
}

TEST(Lane, PausedLaneStandsStillAndResumesWhereItStopped) {
  LaneRun run({3.0f});
  run.RunTo(1.0f);
  const float x = run.X(0);
  run.lane.Pause();
  for (int i = 0; i < 60; ++i) run.Frame();
  EXPECT_FLOAT_EQ(run.X(0), x);
  EXPECT_NEAR(run.lane.Time(), 1.0f, PlayScene::DT);
  run.lane.Play();
  run.RunTo(3.0f);
  EXPECT_NEAR(run.X(0), 0.0f, 1e-4);
}

TEST(Lane, UneatenPointIsMissedOnceAfterItsWindowAndAnEatenOneNever) {
  LaneRun run({1.0f, 2.0f, 2.0f});
  // The area reaches 0.35 units either side; a point leaves it 0.25 s after its beat.
  run.RunTo(1.2f);
  EXPECT_TRUE(run.misses.empty());
  EXPECT_TRUE(run.lane.IsLive(0));
  run.RunTo(1.3f);
  EXPECT_EQ(run.misses, std::vector<int>{0});
  EXPECT_EQ(run.lane.ResolvedCount(), 1);
  EXPECT_FALSE(run.lane.IsLive(0));
  EXPECT_FALSE(run.lane.Resolve(0));  // a missed point cannot be eaten
  // Eaten on its beat: counted, removed, never a miss.
  run.RunTo(2.0f);
  EXPECT_TRUE(run.lane.Resolve(1));
  EXPECT_FALSE(run.lane.Resolve(1));
  run.lane.Remove(1);
  EXPECT_EQ(run.lane.Target(1), nullptr);
  run.RunTo(5.0f);  // point 0 reaches the end of its run and goes; point 2 is missed
  EXPECT_EQ(run.misses, (std::vector<int>{0, 2}));
  EXPECT_EQ(run.lane.ResolvedCount(), 3);
  EXPECT_EQ(run.lane.Target(0), nullptr);
}

TEST(Lane, PointEndingItsRunInsideTheAreaIsMissedOnce) {
  LaneRun run({0.1f, 0.0f});
  for (int i = 0; i < 30; ++i) run.Frame();
  EXPECT_EQ(run.misses.size(), 2u);
  EXPECT_EQ(run.lane.ResolvedCount(), 2);
}

TEST(Lane, MissedPointPassesInFrontOfTheJustPointAndFades) {
  LaneRun run({1.0f});
  engine::Object* point = run.lane.Target(0);
  const engine::Vec3 lossy = point->LossyScale();
  run.RunTo(1.3f);
  ASSERT_EQ(run.misses.size(), 1u);
  run.Frame();
  // Drawn after the just point's picture, at the same size, still sliding on.
  EXPECT_EQ(point->Parent(), &run.scene.Get("JustPoint"));
  EXPECT_NEAR(point->LossyScale().x, lossy.x, 1e-4);
  EXPECT_NEAR(run.X(0), -2.0f * (run.lane.Time() - 1.0f), 1e-4);
  auto* image = point->GetComponent<engine::Image>();
  ASSERT_NE(image, nullptr);
  EXPECT_GT(image->color.a, 0);
  EXPECT_LT(image->color.a, 255);
  run.RunTo(1.3f + 0.45f);
  EXPECT_EQ(image->color.a, 0);
}

TEST(Lane, ReachHookStopsTheLaneWhereItAsks) {
  Lane::Options options;
  options.speed = 2.5f;
  options.removeAtEnd = false;
  LaneRun run({2.0f, 3.0f}, options);
  run.scene.Get("JustPointNavi").SetActive(true);
  std::vector<int> reached;
  run.lane.OnReach("JustPointNavi", [&](int index) {
    reached.push_back(index);
    return index == 1;  // pass the first point, stop at the second
  });
  for (int i = 0; i < 4 * 60 && run.lane.IsPlaying(); ++i) run.Frame();
  EXPECT_EQ(reached, (std::vector<int>{0, 1}));
  EXPECT_FALSE(run.lane.IsPlaying());
  // Point 1 started 7.5 right of the just point, the spot is 3 right of it: stopped as it got there.
  EXPECT_NEAR(run.X(1), 3.0f + 0.1f + 0.15f, 2.5f * PlayScene::DT);
  const float x = run.X(1);
  run.Frame();
  EXPECT_FLOAT_EQ(run.X(1), x);
}

TEST(Lane, MissingTemplateLeavesAnEmptySlotSoIndicesStillMatchBeats) {
  Lane::Options options;
  options.targetTemplate = "Prefabs/NoSuchPoint";
  LaneRun run({1.0f, 2.0f}, options);
  EXPECT_EQ(run.lane.Count(), 2);
  EXPECT_EQ(run.lane.Target(0), nullptr);
  EXPECT_FALSE(run.lane.IsLive(1));
  run.Frame();
}

}  // namespace
}  // namespace zolvani::testing
