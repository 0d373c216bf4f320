#include "screens/CameraStableAspect.h"

#include "engine/Engine.h"
#include "engine/Object.h"

namespace zolvani {

void CameraStableAspect::Awake() {
  if (!refCamera) refCamera = GetObject().GetComponent<engine::Camera>();
  UpdateCamera();
}

CameraStableAspect::Fit CameraStableAspect::FitFor(float W, float H) const {
  Fit fit;
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  const float s = W / H, t = w / h;
  fit.orthographicSize = (h * 0.5f) / pixelPerUnit;
  if (s < t) {
    const float k = h / ((w / W) * H);
    fit.viewport = {0, (1 - k) / 2, 1, k};
  } else {
    const float k = w / ((h / H) * W);
    fit.viewport = {(1 - k) / 2, 0, k, 1};
    fit.orthographicSize *= s / t;
  }
  return fit;
}

void CameraStableAspect::UpdateCamera() {
  const engine::Vec2 screen = engine::Engine::Get().GetDevice().ScreenSize();
  // A minimised window reports no size: keep the last fitting until it has one again.
  if (screen.x <= 0 || screen.y <= 0 || width <= 0 || height <= 0 || pixelPerUnit <= 0) return;
  const Fit fit = FitFor(screen.x, screen.y);
  if (refCamera) {
    refCamera->viewport = fit.viewport;
    refCamera->orthographicSize = fit.orthographicSize;
  }
  m_width = static_cast<int>(screen.x);
  m_height = static_cast<int>(screen.y);
}

void CameraStableAspect::UpdateCameraWithCheck() {
  const engine::Vec2 screen = engine::Engine::Get().GetDevice().ScreenSize();
  if (static_cast<int>(screen.x) != m_width || static_cast<int>(screen.y) != m_height) UpdateCamera();
}

}  // namespace zolvani
