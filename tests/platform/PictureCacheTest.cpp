#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "GameHarness.h"
#include "SdlText.h"
#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/Widgets.h"
#include "platform/HeadlessCanvas.h"
#include "platform/PictureCache.h"
#include "platform/Renderer.h"
#include "platform/SvgLimits.h"
#include "platform/Viewport.h"

using namespace engine;
using zolvani::testing::GameHarness;

namespace {

class PictureCacheTest : public zolvani::testing::WithSdlText<::testing::Test> {
 protected:
  static GameHarness::Options Options() {
    GameHarness::Options o;
    // Raster, byte and lit pixel counts are compared exactly below, so the scene must hold nothing
    // but the pictures a test adds.
    o.registerGame = false;
    o.extraRoots = {ZOLVANI_FIXTURES_DIR "/platform"};
    return o;
  }
  // Adds a centred UI image whose object is named after its file. The engine owns the object, so
  // the returned reference is good for changing it between frames, as the partial drawing test
  // does.
  Image& Picture(const std::string& picture, Vec2 pos, Vec2 size) {
    Object& o = game.Engine().CreateObject(picture);
    o.MakeUi({Anchor::CENTER, size});
    o.SetLocalPosition({pos.x, pos.y, 0});
    auto& img = game.Engine().AddComponent<Image>(o);
    img.picture = picture;
    return img;
  }
  // Options is static because it runs here, while the fixture itself is still being constructed.
  GameHarness game{Options()};
};

TEST_F(PictureCacheTest, APictureThatCannotBeReadDrawsNothingAndIsLoggedOnce) {
  const char* bad[] = {"images/empty.svg", "images/empty.png", "images/broken.png", "images/missing.svg"};
  // Steps of 180 keep the 100 high boxes apart, at y 500, 320, 140 and -40, so all four are on
  // screen and do get asked for.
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
  // Three frames, because a failure that was not remembered would be logged again on the second
  // and third.
  for (int frame = 0; frame < 3; ++frame) renderer.Draw(game.Engine(), platform::Viewport::Fit(720, 1280));

  // Nothing but the black clear colour anywhere.
  long lit = 0;
  // Every second pixel both ways is a quarter of the canvas, plenty to hit a 200 x 100 box.
  for (int py = 0; py < 1280; py += 2)
    for (int px = 0; px < 720; px += 2) {
      Color c = canvas.Pixel(px, py);
      if (c.r || c.g || c.b) ++lit;
    }
  EXPECT_EQ(lit, 0);
  for (const char* name : bad) {
    // Drops the seven characters of "images/", so "images/empty.svg" is searched for as
    // "empty.svg" however the log line writes the folder.
    std::string file = std::string(name).substr(7);
    int mentions = 0;
    for (auto& l : lines)
      if (l.find(file) != std::string::npos) ++mentions;
    EXPECT_EQ(mentions, 1) << name;
  }
  // One mention per file and four lines in total together rule out any extra line about something
  // else.
  EXPECT_EQ(lines.size(), std::size(bad));
}

TEST(PictureSizeTest, NaturalSizeComesFromTheHeader) {
  struct Case {
    const char* svg;
    bool found;
    double w, h;
  };
  // With one side given, the viewBox supplies the ratio: width 600 on a 300 x 150 box gives height
  // 600 * 150 / 300 = 300. The stroke-width case makes sure an attribute that merely ends in
  // "width" is not taken for it. Relative units, a zero-wide viewBox and an unclosed tag all count
  // as no size.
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
    // When no size is found the contents of w and h are left unchecked, so callers should go by
    // the returned flag.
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
  // Four bytes a pixel: (45000 + 20000 + 79200) * 4 = 576800. Rasterising any picture at its
  // natural size instead would break the sum.
  EXPECT_EQ(pictures.RasterBytes(), (300u * 150 + 200 * 100 + 720 * 110) * 4);
  struct Case {
    const char* picture;
    int w, h;
    bool opaque;
  };
  for (Case c : {Case{"images/huge.svg", 300, 150, true}, Case{"images/round.svg", 200, 100, false},
                 Case{"images/block.svg", 720, 110, true}}) {
    // Starts as the opposite of the expected answer, so a lookup that forgets to write the flag
    // fails too.
    bool opaque = !c.opaque;
    SDL_Texture* t = pictures.Picture(c.picture, c.w, c.h, &opaque);
    ASSERT_TRUE(t) << c.picture;
    int w = 0, h = 0;
    SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
    EXPECT_EQ(w, c.w) << c.picture;
    EXPECT_EQ(h, c.h) << c.picture;
    EXPECT_EQ(opaque, c.opaque) << c.picture;
  }
  // The lookups above asked for the sizes already drawn, so they must have been served from the
  // cache without a fourth raster.
  EXPECT_EQ(pictures.RasterCount(), 3u);
  // The huge picture fills its box edge to edge.
  EXPECT_EQ(canvas.Pixel(360 - 149, 340 - 74), (Color{0, 255, 0, 255}));
  // The box is centred at pixel (360, 340) and spans x 210 to 509 and y 265 to 414, which makes
  // this its very last pixel.
  EXPECT_EQ(canvas.Pixel(360 + 149, 340 + 74), (Color{0, 255, 0, 255}));
}

// A picture held at another scale (the answer buttons rest at 0.9) is drawn from a raster of the size
// it shows, once it has kept that scale for a frame: sharp, and a plain copy rather than a stretch,
// which costs several times as much. One whose scale moves every frame makes no raster a frame.
TEST_F(PictureCacheTest, AScaleAtRestGetsARasterOfItsOwnSizeAndAMovingOneNoNewRasters) {
  Image& still = Picture("images/round.svg", {0, 300}, {300, 150});
  still.GetObject().SetLocalScale({0.9f, 0.9f, 1});
  Image& moving = Picture("images/block.svg", {0, -300}, {200, 100});
  platform::HeadlessCanvas canvas(720, 1280);
  ASSERT_TRUE(canvas.Ok()) << canvas.Error();
  platform::Renderer renderer(canvas.Renderer(), game.Engine().GetResources(),
                              [&](const std::string& m) { ADD_FAILURE() << m; });
  auto& pictures = renderer.Pictures();
  size_t rastersAfterTwo = 0;
  for (int frame = 0; frame < 8; ++frame) {
    const float s = 0.8f + 0.02f * static_cast<float>(frame);
    moving.GetObject().SetLocalScale({s, s, 1});
    renderer.Draw(game.Engine(), platform::Viewport::Fit(720, 1280));
    if (frame == 1) rastersAfterTwo = pictures.RasterCount();
  }
  EXPECT_EQ(pictures.RasterCount(), rastersAfterTwo) << "a scale that moves made rasters as it went";
  int w = 0, h = 0;
  SDL_QueryTexture(pictures.Picture("images/round.svg", 270, 135), nullptr, nullptr, &w, &h);
  EXPECT_EQ(pictures.RasterCount(), rastersAfterTwo) << "no raster of the size the picture rests at";
  EXPECT_EQ(w, 270);
  EXPECT_EQ(h, 135);
}

TEST_F(PictureCacheTest, WhatNoScreenShowsIsLetGoAndDrawingOnlyWhatChangedLooksTheSame) {
  Image& moving = Picture("images/round.svg", {-200, 0}, {200, 100});
  Picture("images/block.svg", {0, 300}, {720, 110});
  Image& leaving = Picture("images/huge.svg", {0, -300}, {300, 150});
  // The same scene goes to two canvases, one redrawn in part and one in full, and the full one
  // serves as the reference.
  platform::HeadlessCanvas partialCanvas(720, 1280), wholeCanvas(720, 1280);
  ASSERT_TRUE(partialCanvas.Ok() && wholeCanvas.Ok());
  auto fail = [&](const std::string& m) { ADD_FAILURE() << m; };
  platform::Renderer partial(partialCanvas.Renderer(), game.Engine().GetResources(), fail);
  platform::Renderer whole(wholeCanvas.Renderer(), game.Engine().GetResources(), fail);
  partial.SetPartial(true);
  const auto view = platform::Viewport::Fit(720, 1280);
  auto pixels = [](platform::HeadlessCanvas& c) {
    // One 32-bit value per pixel, so the row pitch passed below has to be 720 * 4 bytes.
    std::vector<uint32_t> p(720 * 1280);
    SDL_RenderReadPixels(c.Renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, p.data(), 720 * 4);
    return p;
  };
  for (int frame = 0; frame < 12; ++frame) {
    // A picture moves, one fades, one goes and comes back: each frame as the whole frame would be.
    moving.GetObject().SetLocalPosition({-200.0f + 13.5f * static_cast<float>(frame), 0, 0});
    // Ends at 255 - 20 * 11 = 35, so the picture grows faint but never reaches zero or wraps
    // round. More than 12 frames would need a smaller step.
    moving.color.a = static_cast<uint8_t>(255 - 20 * frame);
    // Hidden on frames 2, 6 and 10 and shown again on the next, so both the disappearing and the
    // return are compared.
    leaving.GetObject().SetActive(frame % 4 != 2);
    partial.Draw(game.Engine(), view);
    whole.Draw(game.Engine(), view);
    ASSERT_TRUE(pixels(partialCanvas) == pixels(wholeCanvas)) << "frame " << frame;
    // The first frame has no earlier one to differ from, so the limit on redrawn area starts with
    // the second.
    if (frame > 0) {
      long changed = 0;
      // Overlapping rectangles are counted twice, which can only make the check stricter. The
      // limit is a third of the canvas, 307200 pixels.
      for (const SDL_Rect& r : partial.Changed()) changed += static_cast<long>(r.w) * r.h;
      EXPECT_LT(changed, 720L * 1280 / 3) << "frame " << frame << ": only what changed is drawn again";
    }
  }
  // A picture no screen shows any more goes after a while; what is shown stays.
  leaving.GetObject().SetActive(false);
  // Hiding a picture does not drop its raster at once, which spares one that soon comes back from
  // being made again.
  EXPECT_EQ(whole.Pictures().RasterCount(), 3u);
  // Runs UNSEEN_FRAMES + 2 draws, enough to pass the limit whichever side of it the cache counts
  // from.
  for (long frame = 0; frame <= platform::PictureCache::UNSEEN_FRAMES + 1; ++frame)
    whole.Draw(game.Engine(), view);
  EXPECT_EQ(whole.Pictures().RasterCount(), 2u);
}

// A picture waiting outside the design area (a result panel above the screen) is not rasterised
// while it waits; once it moves towards the screen it is made before it shows (in a window that
// takes frames), and it is drawn on the very frame it comes into sight.
TEST_F(PictureCacheTest, APictureOutOfSightHoldsNoRasterUntilItIsOnItsWayIn) {
  Image& waiting = Picture("images/block.svg", {0, 1400}, {400, 200});
  Picture("images/huge.svg", {0, -400}, {100, 100});
  platform::HeadlessCanvas canvas(720, 1280);
  ASSERT_TRUE(canvas.Ok()) << canvas.Error();
  platform::Renderer renderer(canvas.Renderer(), game.Engine().GetResources(),
                              [&](const std::string& m) { ADD_FAILURE() << m; });
  renderer.SetPartial(true);
  const auto view = platform::Viewport::Fit(720, 1280);
  for (int frame = 0; frame < 3; ++frame) renderer.Draw(game.Engine(), view);
  EXPECT_EQ(renderer.Pictures().RasterBytes(), 100u * 100 * 4) << "only the picture in sight";
  waiting.GetObject().SetLocalPosition({0, 1300, 0});
  renderer.Draw(game.Engine(), view);
  EXPECT_EQ(renderer.Pictures().RasterBytes(), (100u * 100 + 400 * 200) * 4) << "not made on its way in";
  // Half of it in sight at the top edge, then all of it.
  for (float y : {640.0f, 0.0f}) {
    waiting.GetObject().SetLocalPosition({0, y, 0});
    renderer.Draw(game.Engine(), view);
    const int top = static_cast<int>(640 - y - 100), bottom = static_cast<int>(640 - y + 99);
    EXPECT_EQ(canvas.Pixel(360, std::max(0, top)), (Color{255, 0, 0, 255})) << y;
    EXPECT_EQ(canvas.Pixel(360 + 199, bottom), (Color{255, 0, 0, 255})) << y;
  }
}

// At a change of screens the screen left lets go of its pictures and labels on the new screen's
// first frame, not seconds later, and that frame is the one a fresh start on the new screen draws:
// nothing it shows was freed, nothing is missing. Drawn only where it changed, as a window draws.
class ScreenChangeTest : public zolvani::testing::WithSdlText<::testing::Test> {};

TEST_F(ScreenChangeTest, TheScreenLeftLetsGoOnTheNewScreensFirstFrameAndNothingShownGoes) {
  GameHarness game;
  const auto view = platform::Viewport::Fit(720, 1280);
  auto pixels = [](platform::HeadlessCanvas& c) {
    std::vector<uint32_t> p(720 * 1280);
    SDL_RenderReadPixels(c.Renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, p.data(), 720 * 4);
    return p;
  };
  auto fail = [](const std::string& m) { ADD_FAILURE() << m; };
  platform::HeadlessCanvas canvas(720, 1280), freshCanvas(720, 1280);
  ASSERT_TRUE(canvas.Ok() && freshCanvas.Ok());
  platform::Renderer renderer(canvas.Renderer(), game.Engine().GetResources(), fail);
  renderer.SetPartial(true);
  ASSERT_TRUE(game.LoadScene("Title"));
  game.Step(2);
  for (int frame = 0; frame < 3; ++frame) renderer.Draw(game.Engine(), view);
  ASSERT_GT(renderer.Pictures().RasterBytes(), 720u * 1280 * 4) << "the title's background and more";

  ASSERT_TRUE(game.LoadScene("Settings"));
  game.Step(2);
  renderer.Draw(game.Engine(), view);
  platform::Renderer fresh(freshCanvas.Renderer(), game.Engine().GetResources(), fail);
  fresh.Draw(game.Engine(), view);
  EXPECT_EQ(renderer.Pictures().RasterCount(), fresh.Pictures().RasterCount());
  EXPECT_EQ(renderer.Pictures().RasterBytes(), fresh.Pictures().RasterBytes());
  EXPECT_EQ(renderer.Texts().CachedCount(), fresh.Texts().CachedCount());
  EXPECT_TRUE(pixels(canvas) == pixels(freshCanvas)) << "the new screen's first frame is not a fresh start's";
  // What the first frame drew is still there for the next one, drawn where it changed.
  game.Step();
  renderer.Draw(game.Engine(), view);
  fresh.Draw(game.Engine(), view);
  EXPECT_TRUE(pixels(canvas) == pixels(freshCanvas)) << "the second frame";
}

TEST_F(PictureCacheTest, AWindowThatLostItsPixelsIsDrawnAgainWholeBandsAndAll) {
  // A landscape window: the 9:16 frame in the middle, black bands either side.
  Picture("images/block.svg", {0, 0}, {720, 1280});
  platform::HeadlessCanvas canvas(1280, 720);
  ASSERT_TRUE(canvas.Ok());
  platform::Renderer partial(canvas.Renderer(), game.Engine().GetResources(),
                             [](const std::string& m) { ADD_FAILURE() << m; });
  partial.SetPartial(true);
  const auto view = platform::Viewport::Fit(1280, 720);
  partial.Draw(game.Engine(), view);
  // Another window lay over it, or it came back from off the screen: what it showed is gone.
  SDL_SetRenderDrawColor(canvas.Renderer(), 255, 0, 255, 255);
  SDL_RenderClear(canvas.Renderer());
  partial.Invalidate();
  partial.Draw(game.Engine(), view);
  ASSERT_EQ(partial.Changed().size(), 1u);
  const SDL_Rect& shown = partial.Changed()[0];
  EXPECT_TRUE(shown.x == 0 && shown.y == 0 && shown.w == 1280 && shown.h == 720)
      << shown.x << "," << shown.y << " " << shown.w << "x" << shown.h;
  for (int x : {5, 1275}) {
    uint32_t pixel = 0;
    const SDL_Rect at{x, 360, 1, 1};
    SDL_RenderReadPixels(canvas.Renderer(), &at, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
    EXPECT_EQ(pixel, 0xff000000u) << "the band at x " << x << " is black again";
  }
}

// A picture file made by a test, under a content folder of its own.
class SvgFiles {
 public:
  // The root is added while the folder is still empty; files written later are found through it by
  // their relative names.
  SvgFiles() { resources.AddRoot(dir.Path()); }
  std::string Write(const std::string& name, const std::string& body) {
    std::filesystem::create_directories(dir.Path() + "/images");
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // name is returned.
    std::ofstream(dir.Path() + "/images/" + name, std::ios::binary) << body;
    return "images/" + name;
  }
  // Declared before resources, so it is destroyed after them and the folder object outlives
  // whatever refers to it.
  zolvani::testing::TempDir dir;
  engine::Resources resources;
};

// The svg tag itself counts as an element, which is why 3000 rectangles are reported as 3001
// below.
std::string Svg(const std::string& inside) {
  return R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">)" + inside + "</svg>";
}

std::string Repeat(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

// Overlapping stroked squares: within every limit, yet seconds to rasterise at a large size.
std::string SlowSvg() {
  std::string rects;
  // Steps of 1 and 7, both modulo 50, give 50 distinct corners, each used eight times: rectangle 8
  // sits at (8, 6). With the root that is 401 elements, well under the 2000 allowed.
  for (int i = 0; i < 400; ++i)
    rects += "<rect x=\"" + std::to_string(i % 50) + "\" y=\"" + std::to_string((i * 7) % 50) +
             R"(" width="50" height="50" fill="#3366aa" stroke="#000" stroke-width="2"/>)";
  return Svg(rects);
}

TEST_F(PictureCacheTest, APictureTooComplexToDrawIsRefusedBeforeRasterisingWithOneLine) {
  struct Case {
    const char* what;
    std::string svg;
    const char* says;
  };
  // Each case goes over one limit. A curve weighs four segments, so 3000 curves and the move make
  // 3000 * 4 + 1 = 12001, while a polygon corner weighs one. The comment of 2 << 20 bytes draws
  // nothing and is refused for file size alone.
  const Case cases[] = {
      {"one path of 40000 segments", Svg("<path d=\"M0 0" + Repeat(" L1 2", 40000) + "\"/>"),
       "holds 40001 path segments, more than 10000"},  // the move counts too
      {"the same as implicit lines", Svg("<path d=\"M0 0" + Repeat(" 1 2", 40000) + "\"/>"),
       "holds 40001 path segments"},
      {"curves", Svg("<path d='M0 0 C" + Repeat(" 1 2 3 4 5 6", 3000) + "'/>"), "holds 12001 path segments"},
      {"a polygon's corners", Svg("<polygon points=\"" + Repeat("1,2 ", 20000) + "\"/>"),
       "holds 20000 path segments"},
      {"a gradient of 5000 stops",
       Svg("<linearGradient id=\"g\">" + Repeat(R"(<stop offset="0.5" stop-color="#fff"/>)", 5000) +
           "</linearGradient><rect width=\"100\" height=\"100\" fill=\"url(#g)\"/>"),
       "holds 5000 gradient stops, more than 256"},
      {"3000 elements", Svg(Repeat(R"(<rect width="1" height="1"/>)", 3000)),
       "holds 3001 elements, more than 2000"},
      {"2 MB", Svg("<!--" + std::string(2 << 20, 'x') + "-->"), "is 2048 KB, more than 1024 KB"},
  };
  platform::HeadlessCanvas canvas(100, 100);
  ASSERT_TRUE(canvas.Ok()) << canvas.Error();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new folder and cache for each case, so the shared file name cannot bring back an earlier
    // verdict.
    SvgFiles files;
    const std::string picture = files.Write("complex.svg", c.svg);
    std::vector<std::string> lines;
    platform::PictureCache cache(canvas.Renderer(), files.resources,
                                 [&](const std::string& l) { lines.push_back(l); });
    const auto start = std::chrono::steady_clock::now();
    // Asking again on later frames must neither retry the picture nor repeat the log line.
    for (int frame = 0; frame < 3; ++frame) {
      EXPECT_EQ(cache.Picture(picture, 720, 1280), nullptr);
      cache.EndFrame();
    }
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 2.0);
    ASSERT_EQ(lines.size(), 1u);
    // Matches part of the line, so cases that leave out the limit's own number pass as well.
    EXPECT_NE(lines[0].find("complex.svg is not drawn: it " + std::string(c.says)), std::string::npos)
        << lines[0];
  }
}

TEST(SvgLimitsTest, EveryShippedPictureIsWellWithinTheLimits) {
  size_t checked = 0;
  for (const auto& entry : std::filesystem::directory_iterator(ZOLVANI_ASSETS_DIR "/images")) {
    if (entry.path().extension() != ".svg") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    // The extra brackets round the first iterator stop this from being parsed as a function
    // declaration.
    const std::string svg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto counts = platform::SvgLimits::Count(svg);
    EXPECT_EQ(platform::SvgLimits::Exceeded(svg.size(), counts), "") << entry.path();
    // A file that could not be opened would read as empty and pass the limits, so at least one
    // element is required.
    EXPECT_GT(counts.elements, 0u) << entry.path();
    ++checked;
  }
  // Guards against a wrong or nearly empty folder, where the loop would pass without checking
  // much.
  EXPECT_GT(checked, 10u);
}

TEST_F(PictureCacheTest, OffTheFrameASlowPictureHoldsUpNeitherTheFrameNorTheEnd) {
  SvgFiles files;
  const std::string slow = files.Write("slow.svg", SlowSvg());
  const std::string quick = files.Write("quick.svg", Svg(R"(<rect width="100" height="100" fill="#0f0"/>)"));
  platform::HeadlessCanvas canvas(100, 100);
  ASSERT_TRUE(canvas.Ok()) << canvas.Error();
  using Clock = std::chrono::steady_clock;
  auto seconds = [](Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
  };
  {
    // Drawn in place, a normal picture is there on the frame that asks for it.
    platform::PictureCache cache(canvas.Renderer(), files.resources, {});
    EXPECT_FALSE(cache.OffFrame()) << "an off-screen canvas draws in place";
    EXPECT_NE(cache.Picture(quick, 64, 64), nullptr);
  }
  // Declared outside the block so that it can still be read once the cache inside has been
  // destroyed.
  Clock::time_point start;
  {
    platform::PictureCache cache(canvas.Renderer(), files.resources,
                                 [](const std::string& l) { ADD_FAILURE() << l; });
    cache.RasteriseOffFrame(true);
    ASSERT_TRUE(cache.OffFrame());
    // A normal picture off the frame still arrives within a frame or two.
    SDL_Texture* got = cache.Picture(quick, 64, 64);
    // Polls for about a second at most. EndFrame comes between requests as in real drawing, and
    // the short delay gives the work time to finish.
    for (int frame = 0; frame < 500 && !got; ++frame) {
      cache.EndFrame();
      SDL_Delay(2);
      got = cache.Picture(quick, 64, 64);
    }
    EXPECT_NE(got, nullptr);
    cache.EndFrame();

    start = Clock::now();
    // At 1500 x 1500 the slow picture takes far longer than the half second allowed, so a null
    // answer here means the request did not wait.
    EXPECT_EQ(cache.Picture(slow, 1500, 1500), nullptr) << "not made yet";
    // The quick picture has already been delivered, so the slow one is the sole request
    // outstanding.
    EXPECT_EQ(cache.Pending(), 1u);
    cache.EndFrame();
    EXPECT_EQ(cache.Picture(slow, 1500, 1500), nullptr);
    cache.EndFrame();
    EXPECT_LT(seconds(start), 0.5) << "two frames waited on the picture";
    // Restarted as the last statement of the block, so the check after it times just the cache's
    // destructor, with the slow picture still unfinished.
    start = Clock::now();
  }
  EXPECT_LT(seconds(start), 0.5) << "the end waited on the picture";
}

// Every picture takes 60 ms to make, off the frame. A new screen's first frame waits for what it
// shows (so the window never presents it half drawn), up to a bound; any later frame waits no longer
// than a normal one, and what is late then shows a frame or two later.
TEST_F(PictureCacheTest, ANewScreensFirstFrameWaitsForItsPicturesAndLaterFramesDoNot) {
  using namespace std::chrono_literals;
  using Clock = std::chrono::steady_clock;
  SvgFiles files;
  std::vector<std::string> pictures;
  for (int i = 0; i < 12; ++i)
    pictures.push_back(files.Write("p" + std::to_string(i) + ".svg",
                                   Svg(R"(<rect width="100" height="100" fill="#0f0"/>)")));
  platform::HeadlessCanvas canvas(100, 100);
  ASSERT_TRUE(canvas.Ok()) << canvas.Error();
  platform::PictureCache cache(canvas.Renderer(), files.resources,
                               [](const std::string& l) { ADD_FAILURE() << l; });
  const auto slow = 60ms;  // copied into the rasteriser: a thread may outlive the test
  cache.RasteriseOffFrame(true, [slow](platform::PictureWorker::Job job) {
    std::this_thread::sleep_for(slow);
    return platform::PictureWorker::Rasterise(std::move(job));
  });
  ASSERT_TRUE(cache.OffFrame());
  auto since = [](Clock::time_point t) { return Clock::now() - t; };

  // The first frame: both pictures are there, which took both their times.
  cache.NewScreen();
  auto start = Clock::now();
  EXPECT_NE(cache.Picture(pictures[0], 64, 64), nullptr);
  EXPECT_NE(cache.Picture(pictures[1], 64, 64), nullptr);
  EXPECT_GE(since(start), 2 * slow);
  cache.EndFrame(true);
  EXPECT_EQ(cache.LateLastFrame(), 0);

  // A later frame asks for a new one: it is not waited for beyond the normal limit.
  start = Clock::now();
  EXPECT_EQ(cache.Picture(pictures[2], 64, 64), nullptr) << "waited for the whole picture";
  EXPECT_LT(since(start), slow);
  EXPECT_NE(cache.Picture(pictures[0], 64, 64), nullptr) << "what is made is still drawn";
  cache.EndFrame();
  EXPECT_EQ(cache.LateLastFrame(), 1);

  // The next screen's first frame waits for it too, though it was asked for before.
  cache.NewScreen();
  EXPECT_NE(cache.Picture(pictures[2], 64, 64), nullptr);
  cache.EndFrame(true);

  // A screen of more than the bound's worth waits for the bound, not for all of it.
  cache.NewScreen();
  start = Clock::now();
  int shown = 0;
  for (size_t i = 3; i < pictures.size(); ++i) shown += cache.Picture(pictures[i], 64, 64) != nullptr;
  const auto took = since(start);
  EXPECT_GE(took, platform::PictureCache::FIRST_FRAME_WAIT);
  EXPECT_LT(took, platform::PictureCache::FIRST_FRAME_WAIT + 2 * slow + 100ms);
  EXPECT_GE(shown, 5);
  EXPECT_LT(shown, 9);
  cache.EndFrame(true);
  EXPECT_EQ(cache.LateLastFrame(), 9 - shown);
}

}  // namespace
