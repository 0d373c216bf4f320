#include "ScreenCheck.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <filesystem>

#include "LabelFit.h"
#include "platform/HeadlessCanvas.h"
#include "platform/Renderer.h"
#include "platform/Screenshots.h"
#include "platform/Viewport.h"

namespace zolvani::testing {

void ShootAndCheck(GameHarness& game, const std::string& name) {
  platform::HeadlessCanvas canvas;
  ASSERT_TRUE(canvas.Ok()) << canvas.Error();
  platform::Renderer renderer(canvas.Renderer(), game.Engine().GetResources(),
                              [&](const std::string& m) { ADD_FAILURE() << name << ": " << m; });
  renderer.Draw(game.Engine(), platform::Viewport::Fit(canvas.Width(), canvas.Height()));
  const std::string dir = std::string(ZOLVANI_BINARY_DIR) + "/screens";
  std::filesystem::create_directories(dir);
  std::string error;
  EXPECT_TRUE(platform::SavePng(canvas.Renderer(), dir + "/" + name + ".png", error)) << error;
  EXPECT_EQ(LabelFit{}.Misfits(game, name), std::vector<std::string>{});
}

void ScreensInLanguage::SetUpTestSuite() {
  SDL_Init(0);
  TTF_Init();
}

void ScreensInLanguage::TearDownTestSuite() {
  TTF_Quit();
  SDL_Quit();
}

}  // namespace zolvani::testing
