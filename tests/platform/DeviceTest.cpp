#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "GameHarness.h"
#include "engine/Engine.h"
#include "engine/Widgets.h"
#include "platform/HeadlessCanvas.h"
#include "platform/Renderer.h"
#include "platform/Screenshots.h"
#include "platform/SdlDevice.h"

using namespace engine;
using zolvani::testing::GameHarness;

namespace {

TEST(DeviceTest, SystemLanguageIsTheLocalesLanguage) {
  struct Case {
    const char* locale;
    const char* language;
  };
  for (Case c : {Case{"ja_JP", "ja"}, Case{"ja", "ja"}, Case{"en-US", "en"}, Case{"pt_BR.UTF-8", "pt"},
                 Case{"DE", "de"}, Case{"C", "en"}, Case{"POSIX", "en"}, Case{"", "en"}})
    EXPECT_EQ(platform::SdlDevice::LanguageOf(c.locale), c.language) << c.locale;
}

TEST(DeviceTest, AScreenshotIsTheNextDrawnFrameAndReportsOnTheMainThread) {
  SDL_Init(0);
  TTF_Init();
  {
    GameHarness::Options o;
    o.registerGame = false;
    GameHarness game(o);
    std::string path = game.DataDir() + "/image.png";
    std::vector<bool> results;

    // Without a canvas there is no frame to take: the request fails at once.
    game.Device().CaptureScreenshot(path, [&](bool ok) { results.push_back(ok); });
    EXPECT_EQ(results, std::vector<bool>{false});
    results.clear();

    platform::HeadlessCanvas canvas;
    platform::Screenshots screenshots;
    game.Device().screenshots = &screenshots;
    platform::Renderer renderer(canvas.Renderer(), game.Engine().GetResources(), {});
    Object& o1 = game.Engine().CreateObject("Plate");
    o1.MakeUi({Anchor::STRETCH, {0, 0}});
    game.Engine().AddComponent<Image>(o1).color = {10, 200, 30, 255};
    auto frame = [&] {
      game.Engine().Frame(1.0f / 60, [&] {
        renderer.Draw(game.Engine(), platform::Viewport::Fit(720, 1280));
        screenshots.Fulfil(
            [&](const std::string& p) {
              std::string error;
              return platform::SavePng(canvas.Renderer(), p, error);
            },
            game.Engine().GetMainThread());
      });
    };
    game.Device().CaptureScreenshot(path, [&](bool ok) { results.push_back(ok); });
    frame();
    {
      std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> png(IMG_Load(path.c_str()), SDL_FreeSurface);
      ASSERT_TRUE(png) << IMG_GetError();
      EXPECT_EQ(png->w, 720);
      EXPECT_EQ(png->h, 1280);
      Uint8 r, g, b;
      SDL_LockSurface(png.get());
      Uint32 centre = 0;
      std::memcpy(&centre,
                  static_cast<Uint8*>(png->pixels) + 640 * png->pitch + 360 * png->format->BytesPerPixel,
                  png->format->BytesPerPixel);
      SDL_UnlockSurface(png.get());
      SDL_GetRGB(centre, png->format, &r, &g, &b);
      EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{10, 200, 30})) << "the frame as drawn";
    }
    EXPECT_TRUE(results.empty()) << "reported in the next frame, not from inside the drawing";
    frame();
    EXPECT_EQ(results, std::vector<bool>{true});

    game.Device().CaptureScreenshot(game.DataDir() + "/no/folder/x.png",
                                    [&](bool ok) { results.push_back(ok); });
    frame();
    frame();
    EXPECT_EQ(results, (std::vector<bool>{true, false}));
  }
  TTF_Quit();
  SDL_Quit();
}

TEST(DeviceTest, AScreenshotWrittenOffTheFrameIsTheFrameAsReadAndAppearsWhole) {
  SDL_Init(0);
  TTF_Init();
  {
    GameHarness::Options o;
    o.registerGame = false;
    GameHarness game(o);
    platform::HeadlessCanvas canvas;
    platform::Screenshots screenshots;
    game.Device().screenshots = &screenshots;
    platform::Renderer renderer(canvas.Renderer(), game.Engine().GetResources(), {});
    Object& plate = game.Engine().CreateObject("Plate");
    plate.MakeUi({Anchor::STRETCH, {0, 0}});
    auto& image = game.Engine().AddComponent<Image>(plate);
    image.color = {10, 200, 30, 255};
    std::vector<bool> results;
    auto frame = [&] {
      game.Engine().Frame(1.0f / 60, [&] {
        const auto view = platform::Viewport::Fit(720, 1280);
        renderer.Draw(game.Engine(), view);
        screenshots.FulfilInBackground(canvas.Renderer(), view, game.Engine().GetMainThread(), {});
      });
    };
    const std::string path = game.DataDir() + "/image.png";
    game.Device().CaptureScreenshot(path, [&](bool ok) { results.push_back(ok); });
    game.Device().CaptureScreenshot(game.DataDir() + "/no/folder/x.png",
                                    [&](bool ok) { results.push_back(ok); });
    frame();
    image.color = {200, 10, 30, 255};  // drawn after the frame was read: not in the file
    frame();
    screenshots.Finish();
    EXPECT_FALSE(std::filesystem::exists(path + ".part")) << "written aside, then renamed";
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> png(IMG_Load(path.c_str()), SDL_FreeSurface);
    ASSERT_TRUE(png) << IMG_GetError();
    Uint32 centre = 0;
    SDL_LockSurface(png.get());
    std::memcpy(&centre,
                static_cast<Uint8*>(png->pixels) + 640 * png->pitch + 360 * png->format->BytesPerPixel,
                png->format->BytesPerPixel);
    SDL_UnlockSurface(png.get());
    Uint8 r, g, b;
    SDL_GetRGB(centre, png->format, &r, &g, &b);
    EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{10, 200, 30})) << "the frame as read";
    frame();
    std::sort(results.begin(), results.end());
    EXPECT_EQ(results, (std::vector<bool>{false, true})) << "each told on the main thread";
  }
  TTF_Quit();
  SDL_Quit();
}

}  // namespace
