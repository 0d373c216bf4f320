#include "ScreenCheck.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iterator>

#include "LabelFit.h"
#include "engine/Widgets.h"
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
  // In a window of the design's size, and in a smaller and a larger one.
  for (float scale : {1.0f, 0.75f, 1.5f}) {
    LabelFit fit;
    fit.scale = scale;
    EXPECT_EQ(fit.Misfits(game, name), std::vector<std::string>{})
        << "at " << scale << " of the design's size";
  }
}

std::vector<std::string> CrowdedLabels(GameHarness& game, const std::vector<std::string>& labels,
                                       float margin) {
  platform::HeadlessCanvas with, without;
  if (!with.Ok() || !without.Ok()) return {"no canvas: " + with.Error()};
  const platform::Viewport view = platform::Viewport::Fit(with.Width(), with.Height());
  auto draw = [&](platform::HeadlessCanvas& canvas) {
    platform::Renderer renderer(canvas.Renderer(), game.Engine().GetResources(), {});
    renderer.Draw(game.Engine(), view);
  };
  auto differ = [](engine::Color a, engine::Color b, int by) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > by;
  };
  draw(with);
  std::vector<std::string> crowded;
  for (const std::string& name : labels) {
    engine::Object* label = game.Find(name);
    if (!label || !label->ActiveInHierarchy()) {
      crowded.push_back(name + " is not on show");
      continue;
    }
    label->SetActive(false);
    draw(without);
    label->SetActive(true);
    // The letters: where the frame differs without the label.
    int left = with.Width(), right = -1, top = with.Height(), bottom = -1;
    for (int y = 0; y < with.Height(); ++y)
      for (int x = 0; x < with.Width(); ++x)
        if (differ(with.Pixel(x, y), without.Pixel(x, y), 0)) {
          left = std::min(left, x);
          right = std::max(right, x);
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
    if (right < 0) {
      crowded.push_back(name + " draws nothing");
      continue;
    }
    // The ground under the letters' middle, and how far it reaches each way from there.
    const int cx = (left + right) / 2, cy = (top + bottom) / 2;
    const engine::Color ground = without.Pixel(cx, cy);
    auto reach = [&](int dx, int dy) {
      int x = cx, y = cy;
      while (x + dx >= 0 && x + dx < with.Width() && y + dy >= 0 && y + dy < with.Height() &&
             !differ(without.Pixel(x + dx, y + dy), ground, 24)) {
        x += dx;
        y += dy;
      }
      return dx ? x : y;
    };
    const float room = margin * view.Scale();
    const int gaps[] = {left - reach(-1, 0), reach(1, 0) - right, top - reach(0, -1), reach(0, 1) - bottom};
    if (*std::min_element(std::begin(gaps), std::end(gaps)) < room)
      crowded.push_back(
          name + " \"" + label->GetComponent<engine::Text>()->text + "\" keeps " +
          std::to_string(*std::min_element(std::begin(gaps), std::end(gaps))) +
          " px from the edge of its ground (left, right, top, bottom: " + std::to_string(gaps[0]) + ", " +
          std::to_string(gaps[1]) + ", " + std::to_string(gaps[2]) + ", " + std::to_string(gaps[3]) + ")");
  }
  return crowded;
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
