/*
 * Builds a popup on the scene's label with a separate object as its owner, then steps the harness
 * and reads the effect from the label's scale, position and text. Each test makes its own
 * PlayScene, so no popup carries over.
 */
#include <gtest/gtest.h>

#include "PlayScene.h"
#include "play/Popup.h"

namespace zolvani::testing {
namespace {

TEST(Popup, RisesSeventyUnitsInAFractionOfASecondThenHidesWhereItStarted) {
  PlayScene scene;
  engine::Object& label = scene.Get("Label");
  const engine::Vec3 home = label.LocalPosition();
  auto popup = Popup::Build(label, scene.Get("Owner"));
  scene.H().StepSeconds(1);
  EXPECT_EQ(label.LocalScale(), (engine::Vec3{0, 0, 0}));  // hidden until started
  EXPECT_EQ(label.LocalPosition(), home);
  // Round 0 stops half way up and round 1 restarts from there. Had the restart taken that height
  // as its base, the label would not end at home.
  for (int round = 0; round < 2; ++round) {
    popup->Restart();
    scene.H().Step(1);
    EXPECT_EQ(label.LocalScale(), (engine::Vec3{1, 1, 1}));
    scene.H().StepSeconds(Popup::SECONDS * 0.5f);
    EXPECT_GT(label.LocalPosition().y, home.y);
    EXPECT_LT(label.LocalPosition().y, home.y + Popup::RISE);
    if (round == 0) continue;  // restarted mid-way: starts over from where it began
    scene.H().StepSeconds(Popup::SECONDS);
    EXPECT_EQ(label.LocalScale(), (engine::Vec3{0, 0, 0}));
    EXPECT_NEAR(label.LocalPosition().y, home.y, 1e-4);
  }
  // Kept after completing, so it can be started again.
  EXPECT_TRUE(popup->IsActive());
}

TEST(Popup, CheerTakesANewTextAtEveryStart) {
  PlayScene scene;
  engine::Object& label = scene.Get("Label");
  int asked = 0;
  auto popup =
      Popup::BuildCheer(label, scene.Get("Owner"), [&] { return "Cheer " + std::to_string(++asked); });
  // Building must not ask for a text; the counter moves with Restart, so two starts give 1 and
  // then 2.
  scene.H().Step(1);
  EXPECT_EQ(asked, 0);
  popup->Restart();
  scene.H().Step(1);
  EXPECT_EQ(scene.H().Label("Label"), "Cheer 1");
  popup->Restart();
  scene.H().Step(1);
  EXPECT_EQ(scene.H().Label("Label"), "Cheer 2");
}

TEST(Popup, DiesWithItsOwner) {
  PlayScene scene;
  auto popup = Popup::Build(scene.Get("Label"), scene.Get("Owner"));
  // The label stays alive here: losing the owner is enough to end the popup.
  scene.H().Engine().Destroy(scene.Get("Owner"));
  scene.H().Step(1);
  EXPECT_FALSE(popup->IsActive());
}

}  // namespace
}  // namespace zolvani::testing
