#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "engine/Engine.h"
#include "engine/Widgets.h"
#include "platform/HeadlessCanvas.h"
#include "platform/Renderer.h"
#include "platform/Viewport.h"

using namespace engine;
using zolvani::testing::GameHarness;

namespace {

class PictureCacheTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    SDL_Init(0);
    TTF_Init();
  }
  static void TearDownTestSuite() {
    TTF_Quit();
    SDL_Quit();
  }
  static GameHarness::Options Options() {
    GameHarness::Options o;
    o.registerGame = false;
    o.extraRoots = {ZOLVANI_FIXTURES_DIR "/platform"};
    return o;
  }
  Image& Picture(const std::string& picture, Vec2 pos, Vec2 size) {
    Object& o = game.Engine().CreateObject(picture);
    o.MakeUi({Anchor::CENTER, size});
    o.SetLocalPosition({pos.x, pos.y, 0});
    auto& img = game.Engine().AddComponent<Image>(o);
    img.picture = picture;
    return img;
  }
  GameHarness game{Options()};
};

TEST_F(PictureCacheTest, APictureThatCannotBeReadDrawsNothingAndIsLoggedOnce) {
  const char* bad[] = {"images/empty.svg", "images/empty.png", "images/broken.png", "images/missing.svg"};
  float y = 500;
  for (const char* name : bad) {
    Picture(name, {0, y}, {200, 100});
    y -= 180;
  }
  platform::HeadlessCanvas canvas(720, 1280);
  ASSERT_TRUE(canvas.Ok()) << canvas.Error();
  std::vector<std::string> lines;
  platform::Renderer renderer(canvas.Renderer(), game.Engine().GetResources(),
                              [&](const std::string& m) { lines.push_back(m); });
  for (int frame = 0; frame < 3; ++frame) renderer.Draw(game.Engine(), platform::Viewport::Fit(720, 1280));

  // Nothing but the black clear colour anywhere.
  long lit = 0;
  for (int py = 0; py < 1280; py += 2)
    for (int px = 0; px < 720; px += 2) {
      Color c = canvas.Pixel(px, py);
      if (c.r || c.g || c.b) ++lit;
    }
  EXPECT_EQ(lit, 0);
  for (const char* name : bad) {
    std::string file = std::string(name).substr(7);
    int mentions = 0;
    for (auto& l : lines)
      if (l.find(file) != std::string::npos) ++mentions;
    EXPECT_EQ(mentions, 1) << name;
  }
  EXPECT_EQ(lines.size(), std::size(bad));
}

}  // namespace
