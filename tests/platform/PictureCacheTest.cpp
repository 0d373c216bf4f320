#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "SdlText.h"
#include "engine/Engine.h"
#include "engine/Widgets.h"
#include "platform/HeadlessCanvas.h"
#include "platform/PictureCache.h"
#include "platform/Renderer.h"
#include "platform/Viewport.h"

using namespace engine;
using zolvani::testing::GameHarness;

namespace {

class PictureCacheTest : public zolvani::testing::WithSdlText<::testing::Test> {
 protected:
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

TEST(PictureSizeTest, NaturalSizeComesFromTheHeader) {
  struct Case {
    const char* svg;
    bool found;
    double w, h;
  };
  const Case cases[] = {
      {R"(<svg xmlns="http://www.w3.org/2000/svg" width="720" height="120">)", true, 720, 120},
      {R"(<svg width='40px' height='20px' viewBox="0 0 4 2">)", true, 40, 20},
      {R"(<svg viewBox="0 0 300 150">)", true, 300, 150},
      {R"(<svg viewBox="0,0,300,150" width="600">)", true, 600, 300},
      {R"(<svg stroke-width="3" viewBox="0 0 10 20">)", true, 10, 20},
      {R"(<svg width="50%" height="2em">)", false, 0, 0},
      {R"(<?xml version="1.0"?><svg height="10" width="30" >)", true, 30, 10},
      {R"(<svg viewBox="0 0 0 10">)", false, 0, 0},
      {"not svg at all", false, 0, 0},
      {"<svg width=\"10\"", false, 0, 0},
  };
  for (const Case& c : cases) {
    double w = 0, h = 0;
    EXPECT_EQ(platform::PictureCache::SvgSize(c.svg, w, h), c.found) << c.svg;
    if (c.found) {
      EXPECT_DOUBLE_EQ(w, c.w) << c.svg;
      EXPECT_DOUBLE_EQ(h, c.h) << c.svg;
    }
  }
}

TEST_F(PictureCacheTest, PicturesAreRasterisedOnceAtTheSizeShown) {
  // A file that claims 30000 x 30000 pixels costs only the box it is shown in.
  Picture("images/huge.svg", {0, 300}, {300, 150});
  Picture("images/round.svg", {0, -300}, {200, 100});
  Picture("images/block.svg", {0, 0}, {720, 110});  // 2:1 shown at another shape
  platform::HeadlessCanvas canvas(720, 1280);
  ASSERT_TRUE(canvas.Ok()) << canvas.Error();
  platform::Renderer renderer(canvas.Renderer(), game.Engine().GetResources(),
                              [&](const std::string& m) { ADD_FAILURE() << m; });
  for (int frame = 0; frame < 5; ++frame) renderer.Draw(game.Engine(), platform::Viewport::Fit(720, 1280));
  auto& pictures = renderer.Pictures();
  EXPECT_EQ(pictures.RasterCount(), 3u) << "one raster each, made once";
  EXPECT_EQ(pictures.RasterBytes(), (300u * 150 + 200 * 100 + 720 * 110) * 4);
  struct Case {
    const char* picture;
    int w, h;
    bool opaque;
  };
  for (Case c : {Case{"images/huge.svg", 300, 150, true}, Case{"images/round.svg", 200, 100, false},
                 Case{"images/block.svg", 720, 110, true}}) {
    bool opaque = !c.opaque;
    SDL_Texture* t = pictures.Picture(c.picture, c.w, c.h, &opaque);
    ASSERT_TRUE(t) << c.picture;
    int w = 0, h = 0;
    SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
    EXPECT_EQ(w, c.w) << c.picture;
    EXPECT_EQ(h, c.h) << c.picture;
    EXPECT_EQ(opaque, c.opaque) << c.picture;
  }
  EXPECT_EQ(pictures.RasterCount(), 3u);
  // The huge picture fills its box edge to edge.
  EXPECT_EQ(canvas.Pixel(360 - 149, 340 - 74), (Color{0, 255, 0, 255}));
  EXPECT_EQ(canvas.Pixel(360 + 149, 340 + 74), (Color{0, 255, 0, 255}));
}

}  // namespace
