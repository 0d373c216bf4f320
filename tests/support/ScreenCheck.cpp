#include "ScreenCheck.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <filesystem>

#include "engine/Widgets.h"
#include "platform/HeadlessCanvas.h"
#include "platform/Renderer.h"
#include "platform/Screenshots.h"
#include "platform/Viewport.h"

namespace zolvani::testing {

void ShootAndCheck(engine::Engine& engine, const std::string& name) {
  platform::HeadlessCanvas canvas;
  ASSERT_TRUE(canvas.Ok()) << canvas.Error();
  platform::Renderer renderer(canvas.Renderer(), engine.GetResources(),
                              [&](const std::string& m) { ADD_FAILURE() << name << ": " << m; });
  renderer.Draw(engine, platform::Viewport::Fit(canvas.Width(), canvas.Height()));
  const std::string dir = std::string(ZOLVANI_BINARY_DIR) + "/screens";
  std::filesystem::create_directories(dir);
  std::string error;
  EXPECT_TRUE(platform::SavePng(canvas.Renderer(), dir + "/" + name + ".png", error)) << error;
  engine.VisitDrawable([&](engine::Object& o) {
    auto* text = o.GetComponent<engine::Text>();
    if (!text || text->text.empty() || o.Destroyed() || !o.ActiveInHierarchy()) return;
    if (o.LossyScale().x != 1 || o.LossyScale().y != 1) return;  // popups and buttons in motion
    engine::Rect r = o.ScreenRect();
    auto placed = renderer.Texts().Render(*text, r.w, r.h, 1.0f);
    EXPECT_GE(placed.pixelSize, 0.6f * text->fontSize)
        << name << ": " << o.Name() << " \"" << text->text << "\" shrinks to " << placed.pixelSize;
  });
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
