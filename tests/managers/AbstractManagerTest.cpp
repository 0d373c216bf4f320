#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "GameHarness.h"
#include "managers/AbstractManager.h"

namespace {

using zolvani::testing::GameHarness;
using zolvani::testing::TempDir;

class Leaver : public zolvani::AbstractManager {
 public:
  const char* TypeName() const override { return "Leaver"; }
};

// A scene with a manager and a button, on a folder of scenes of our own.
struct Fixture {
  explicit Fixture(const std::map<std::string, std::string>& scenes) {
    for (auto& [name, text] : scenes) {
      std::filesystem::create_directories(std::filesystem::path(roots.Path()) / "scenes");
      std::ofstream(std::filesystem::path(roots.Path()) / "scenes" / (name + ".json")) << text;
    }
    GameHarness::Options options;
    options.extraRoots = {roots.Path()};
    game = std::make_unique<GameHarness>(options);
    EXPECT_TRUE(game->LoadScene("Here"));
    auto& eng = game->Engine();
    leaver = &eng.AddComponent<Leaver>(eng.CreateObject("Manager"));
    button = &eng.CreateObject("Button");
    game->Step(1);
  }
  TempDir roots;
  std::unique_ptr<GameHarness> game;
  Leaver* leaver = nullptr;
  engine::Object* button = nullptr;
};

const std::string HERE = R"({ "name": "Here", "objects": [] })";

TEST(MoveScene, LoadsTheSceneOneSecondLater) {
  Fixture f({{"Here", HERE}, {"There", R"({ "name": "There", "objects": [] })"}});
  int failed = 0;
  f.leaver->FlashObject(*f.button);
  EXPECT_TRUE(f.leaver->MoveScene("There", [&] { ++failed; }));
  f.game->StepSeconds(0.95f);
  EXPECT_EQ(f.game->SceneName(), "Here");
  f.game->StepSeconds(0.1f);
  EXPECT_EQ(f.game->SceneName(), "There");
  EXPECT_EQ(failed, 0);
}

// Missing at the call or damaged at the moment of loading: one line, the button back at full size
// and no longer blinking, the caller told so that it can take presses again.
TEST(MoveScene, ASceneThatCannotBeLoadedIsLoggedOnceAndHandsBackTheButton) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> scenes;
    bool startsAtAll;
  };
  const Case cases[] = {
      {"missing", {{"Here", HERE}}, false},
      {"damaged", {{"Here", HERE}, {"There", "{ \"name\": \"There\", \"objects\": [ 3 ] }"}}, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f(c.scenes);
    int failed = 0;
    f.leaver->FlashObject(*f.button);
    f.game->StepSeconds(0.2f);
    ASSERT_FLOAT_EQ(f.button->LocalScale().x, 0.0f);
    EXPECT_EQ(f.leaver->MoveScene("There", [&] { ++failed; }), c.startsAtAll);
    f.game->StepSeconds(1.1f);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(f.game->SceneName(), "Here");
    ASSERT_EQ(f.game->Device().errors.size(), 1u);
    EXPECT_NE(f.game->Device().errors[0].find("There"), std::string::npos) << f.game->Device().errors[0];
    for (int i = 0; i < 30; ++i) {
      f.game->Step(1);
      ASSERT_FLOAT_EQ(f.button->LocalScale().x, 1.0f) << "still blinking";
    }
  }
}

}  // namespace
