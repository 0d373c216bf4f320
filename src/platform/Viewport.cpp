#include "platform/Viewport.h"

#include <algorithm>

namespace platform {

using engine::DESIGN_HEIGHT;
using engine::DESIGN_WIDTH;

Viewport Viewport::Fit(int w, int h) {
  Viewport v;
  v.windowWidth = std::max(w, 1);
  v.windowHeight = std::max(h, 1);
  float sx = static_cast<float>(v.windowWidth) / DESIGN_WIDTH;
  float sy = static_cast<float>(v.windowHeight) / DESIGN_HEIGHT;
  v.scale = std::min(sx, sy);
  v.width = DESIGN_WIDTH * v.scale;
  v.height = DESIGN_HEIGHT * v.scale;
  v.x = (static_cast<float>(v.windowWidth) - v.width) * 0.5f;
  v.y = (static_cast<float>(v.windowHeight) - v.height) * 0.5f;
  return v;
}

Viewport Viewport::InCamera(int w, int h, const engine::ViewportRect& c) {
  Viewport v;
  v.windowWidth = std::max(w, 1);
  v.windowHeight = std::max(h, 1);
  const float ww = static_cast<float>(v.windowWidth), wh = static_cast<float>(v.windowHeight);
  const float boxW = std::clamp(c.width, 0.0f, 1.0f) * ww, boxH = std::clamp(c.height, 0.0f, 1.0f) * wh;
  const float boxX = c.x * ww, boxY = (1.0f - c.y - c.height) * wh;  // y of the top edge, downwards
  v.scale = std::max(std::min(boxW / DESIGN_WIDTH, boxH / DESIGN_HEIGHT), 1e-6f);
  v.width = DESIGN_WIDTH * v.scale;
  v.height = DESIGN_HEIGHT * v.scale;
  v.x = boxX + (boxW - v.width) * 0.5f;
  v.y = boxY + (boxH - v.height) * 0.5f;
  return v;
}

Viewport Viewport::ForScene(int w, int h) {
  if (const engine::Camera* camera = engine::Camera::Main()) return InCamera(w, h, camera->viewport);
  return Fit(w, h);
}

engine::Vec2 Viewport::ToWindow(engine::Vec2 d) const {
  return {x + (d.x + DESIGN_WIDTH * 0.5f) * scale, y + (DESIGN_HEIGHT * 0.5f - d.y) * scale};
}

engine::Vec2 Viewport::ToDesign(engine::Vec2 p) const {
  return {(p.x - x) / scale - DESIGN_WIDTH * 0.5f, DESIGN_HEIGHT * 0.5f - (p.y - y) / scale};
}

Viewport::Box Viewport::BoxOf(const engine::Rect& r) const {
  engine::Vec2 topLeft = ToWindow(engine::Vec2{r.Left(), r.Top()});
  return {topLeft.x, topLeft.y, r.w * scale, r.h * scale};
}

}  // namespace platform
