/*
 * Fits a UI rectangle to the main camera's viewport, measured in screen pixels. ScaleFor does the
 * arithmetic without touching the object, UpdateRect applies the result and then remembers the
 * inputs, and UpdateRectWithCheck compares those inputs with the current ones and calls UpdateRect
 * when one differs. A fit that fails remembers nothing, so the next check tries again.
 */
#include "screens/RectScalerWithViewport.h"

#include <algorithm>
#include <cmath>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Object.h"

namespace zolvani {

void RectScalerWithViewport::Awake() {
  if (!refRect && GetObject().IsUi()) refRect = &GetObject();
  UpdateRect();
}

bool RectScalerWithViewport::ViewportPixels(float& vw, float& vh) const {
  const engine::Camera* camera = engine::Camera::Main();
  if (!camera) return false;
  const engine::Vec2 screen = engine::Engine::Get().GetDevice().ScreenSize();
  vw = camera->viewport.width * screen.x;
  vh = camera->viewport.height * screen.y;
  return true;
}

bool RectScalerWithViewport::ScaleFor(float vw, float vh, float& scale, engine::Vec2& size) const {
  if (referenceResolution->x == 0 || referenceResolution->y == 0) return false;
  if (vw == 0 || vh == 0) return false;
  const float m = std::clamp(*matchWidthOrHeight, 0.0f, 1.0f);
  // Blending the base-2 logarithms gives a geometric mean: for reference 720 x 1280, viewport 1440
  // x 1280 and weight 0.5, e is 1 * 0.5 + 0 * 0.5 = 0.5, the scale about 1.414 and the size about
  // 1018 x 905.
  const float e = std::log(vw / referenceResolution->x) / std::log(kLogBase) * (1 - m) +
                  std::log(vh / referenceResolution->y) / std::log(kLogBase) * m;
  scale = std::pow(kLogBase, e);
  if (!(scale > 0) || std::isnan(scale)) return false;
  size = {vw / scale, vh / scale};
  return true;
}

void RectScalerWithViewport::UpdateRect() {
  if (referenceResolution->x == 0 || referenceResolution->y == 0) return;
  float vw = 0, vh = 0;
  if (!ViewportPixels(vw, vh)) return;
  float scale = 0;
  engine::Vec2 size;
  if (!ScaleFor(vw, vh, scale, size)) return;
  if (refRect) {
    refRect->SetLocalScale({scale, scale, scale});
    refRect->Rect().size = size;
  }
  m_width = vw;
  m_height = vh;
  m_matchWidthOrHeight = matchWidthOrHeight;
}

void RectScalerWithViewport::UpdateRectWithCheck() {
  float vw = 0, vh = 0;
  if (!ViewportPixels(vw, vh)) return;
  if (vw != m_width || vh != m_height || matchWidthOrHeight != m_matchWidthOrHeight) UpdateRect();
}

}  // namespace zolvani
