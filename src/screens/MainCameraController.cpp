#include "screens/MainCameraController.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Object.h"

namespace zolvani {

namespace {
engine::Vec2 Screen() {
  return engine::Engine::Get().GetDevice().ScreenSize();
}
}  // namespace

void MainCameraController::Awake() {
  came = GetObject().GetComponent<engine::Camera>();
  if (!came) return;
  const engine::Vec2 screen = Screen();
  const engine::Vec2 target = GetTargetAspect(screen);
  if (target.x == 0 && target.y == 0) return;
  came->viewport = CalcAspect(screen, target);
}

void MainCameraController::Start() {
  AdjustResolution();
}

engine::Vec2 MainCameraController::GetTargetAspect(engine::Vec2 screen) const {
  const float w = screen.x, h = screen.y;
  if (w <= 0 || h <= 0) return {};
  if (h < w) {
    const float r = w / h;
    if (r < minAspect->x / minAspect->y) return minAspect;
    if (r > maxAspect->x / maxAspect->y) return maxAspect;
    return {};
  }
  const float r = h / w;
  if (r < minAspect->y / minAspect->x) return minAspect;
  if (r > maxAspect->y / maxAspect->x) return maxAspect;
  return {};
}

engine::ViewportRect MainCameraController::CalcAspect(engine::Vec2 screen, engine::Vec2 t) {
  const float a = (screen.x / screen.y) / (t.x / t.y);
  if (a < 1) return {0, (1 - a) / 2, 1, a};
  return {(1 - 1 / a) / 2, 0, 1 / a, 1};
}

engine::Vec2 MainCameraController::CappedResolution(engine::Vec2 screen) const {
  const float s = std::max(screen.x / maxWidth, screen.y / maxHeight);
  if (!(s > 1)) return {};
  return {std::ceil(screen.x / s), std::ceil(screen.y / s)};
}

void MainCameraController::AdjustResolution() {
  auto& device = engine::Engine::Get().GetDevice();
  const engine::Vec2 capped = CappedResolution(device.ScreenSize());
  if (capped.x > 0) device.SetResolution(static_cast<int>(capped.x), static_cast<int>(capped.y), false);
}

}  // namespace zolvani
