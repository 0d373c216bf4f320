/*
 * Draws the title scene through the software path and through the accelerated one, then compares
 * the pixels read back. DrawTitle makes a hidden window for each path and fills a Frame; the game
 * is not stepped between the two calls, so both show the same moment. No display or no accelerated
 * renderer skips the test, but a software path that cannot draw fails it.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "Xvfb.h"
#include "engine/Engine.h"
#include "platform/Renderer.h"
#include "platform/Viewport.h"
#include "platform/WindowRenderer.h"

using zolvani::testing::GameHarness;

namespace {

// An X server for the test: the one in DISPLAY, else an Xvfb of our own (stopped at the end).
class Display {
 public:
  Display() {
    const char* display = std::getenv("DISPLAY");
    // An empty DISPLAY counts as none. A value is taken as it stands, and whether a server answers
    // there shows only when SDL starts its video.
    if (display && *display) {
      ok = true;
      return;
    }
    own = std::make_unique<zolvani::testing::Xvfb>(800, 1000);
    ok = own->Ok();
  }
  bool ok = false;

 private:
  std::unique_ptr<zolvani::testing::Xvfb> own;
};

struct Frame {
  // Rows from the top without padding, w * h values in ARGB8888.
  std::vector<Uint32> pixels;
  int w = 0, h = 0;
};

// The title drawn into a window through `path`, read back.
bool DrawTitle(GameHarness& game, platform::DrawPath path, int w, int h, Frame& out, std::string& why) {
  SDL_Window* window = SDL_CreateWindow("Zolvani test", 0, 0, w, h, SDL_WINDOW_HIDDEN);
  if (!window) {
    why = SDL_GetError();
    return false;
  }
  bool drawn = false;
  {
    // The renderers live in an inner block so that they are destroyed before the window they draw
    // into.
    platform::WindowRenderer target(window, path);
    // The path obtained can differ from the one asked for; accepting it could compare the software
    // path with itself.
    if (target.Get() && target.Path() == path) {
      platform::Renderer renderer(target.Get(), game.Engine().GetResources(), {});
      // A window's pictures are rasterised off the frame: drawn again once every one is in.
      renderer.Draw(game.Engine(), platform::Viewport::Fit(w, h));
      // Waits at most about five seconds, 1000 tries of 5 ms, so a picture that never arrives
      // cannot hang the test.
      for (int tries = 0; tries < 1000 && renderer.Pictures().Pending() > 0; ++tries) {
        SDL_Delay(5);
        renderer.Draw(game.Engine(), platform::Viewport::Fit(w, h));
      }
      renderer.Draw(game.Engine(), platform::Viewport::Fit(w, h));
      out.w = w;
      out.h = h;
      out.pixels.assign(static_cast<size_t>(w) * h, 0);
      drawn = SDL_RenderReadPixels(target.Get(), nullptr, SDL_PIXELFORMAT_ARGB8888, out.pixels.data(),
                                   w * 4) == 0;
      if (!drawn) why = SDL_GetError();
    } else {
      why = target.Error().empty() ? "not available here" : target.Error();
    }
  }
  SDL_DestroyWindow(window);
  return drawn;
}

TEST(DrawPathTest, TheCpuPathDrawsWhatTheAcceleratedRendererDraws) {
  [[maybe_unused]] zolvani::testing::XLeaksIgnored ignored;
  // Outlives the SDL_VideoQuit calls below, so a server of our own is still running when SDL
  // disconnects.
  Display display;
  if (!display.ok) GTEST_SKIP() << "no display and no Xvfb";
  if (SDL_VideoInit("x11") != 0) GTEST_SKIP() << "no X display: " << SDL_GetError();
  TTF_Init();
  {
    GameHarness game;
    ASSERT_TRUE(game.LoadScene("Title"));
    game.Step(90);  // past the opening animations
    // Not the design size: pictures and text are made at the window's scale.
    const int w = 450, h = 800;
    Frame cpu, gpu;
    std::string why;
    ASSERT_TRUE(DrawTitle(game, platform::DrawPath::SOFTWARE, w, h, cpu, why)) << why;
    if (!DrawTitle(game, platform::DrawPath::GPU, w, h, gpu, why)) {
      TTF_Quit();
      SDL_VideoQuit();
      GTEST_SKIP() << "no accelerated renderer: " << why;
    }
    long far = 0, lit = 0;
    double total = 0;
    for (size_t i = 0; i < cpu.pixels.size(); ++i) {
      int worst = 0;
      // Blue, green and red in ARGB8888; alpha is left out of the comparison.
      for (int shift : {0, 8, 16}) {
        int a = (cpu.pixels[i] >> shift) & 0xFF, b = (gpu.pixels[i] >> shift) & 0xFF;
        worst = std::max(worst, std::abs(a - b));
        total += std::abs(a - b);
      }
      // One channel is enough: 0x60 against 0x90 in blue is 48 apart, so the pixel counts even if
      // red and green agree. At 450 x 800 fewer than 3600 such pixels are allowed.
      if (worst > 40) ++far;
      if ((cpu.pixels[i] & 0xFFFFFF) != 0) ++lit;
    }
    // The value is a prefix, not a folder: "/tmp/out_" gives /tmp/out_cpu.png, /tmp/out_gpu.png
    // and /tmp/out_diff.png.
    if (const char* dump = std::getenv("ZOLVANI_DUMP")) {
      Frame diff = cpu;
      for (size_t i = 0; i < diff.pixels.size(); ++i) {
        Uint32 d = 0xFF000000;
        for (int shift : {0, 8, 16}) {
          int a = (cpu.pixels[i] >> shift) & 0xFF, b = (gpu.pixels[i] >> shift) & 0xFF;
          // Differences are shown four times as strong, 10 as 40, and stop at 255 so that none
          // spills into the next channel.
          d |= static_cast<Uint32>(std::min(255, 4 * std::abs(a - b))) << shift;
        }
        diff.pixels[i] = d;
      }
      for (auto [f, name] : {std::pair{&cpu, "cpu"}, std::pair{&gpu, "gpu"}, std::pair{&diff, "diff"}}) {
        // The surface borrows the frame's pixels, so freeing it leaves the vector as it was.
        SDL_Surface* sf =
            SDL_CreateRGBSurfaceWithFormatFrom(f->pixels.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888);
        IMG_SavePNG(sf, (std::string(dump) + name + ".png").c_str());
        SDL_FreeSurface(sf);
      }
    }
    double mean = total / (3.0 * static_cast<double>(cpu.pixels.size()));
    // Two black frames would agree perfectly, so more than half of the software frame must be
    // other than black.
    EXPECT_GT(lit, static_cast<long>(cpu.pixels.size() / 2)) << "the title was drawn";
    EXPECT_LT(mean, 3.0) << "mean difference per channel";
    // Edges of scaled pictures and text may round a pixel apart; nothing larger may differ.
    EXPECT_LT(far, static_cast<long>(cpu.pixels.size() / 100)) << far << " pixels differ widely";
  }
  TTF_Quit();
  SDL_VideoQuit();
}

}  // namespace
