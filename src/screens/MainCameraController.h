#pragma once
#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Properties.h"

namespace zolvani {

// Fits the camera on its object to 9:16 once, when created (bands above and below on a taller
// screen, left and right on a wider one), and caps the rendering resolution when the scene starts.
class MainCameraController : public engine::Component {
 public:
  const char* TypeName() const override { return "MainCameraController"; }
  void Awake() override;
  void Start() override;

  engine::Property<float> maxWidth{this, "maxWidth", 720, engine::Above(0)};  // the largest resolution
  engine::Property<float> maxHeight{this, "maxHeight", 1280, engine::Above(0)};
  engine::Property<engine::Vec2> maxAspect{this, "maxAspect", {9, 16}, engine::Above(0)};
  engine::Property<engine::Vec2> minAspect{this, "minAspect", {9, 16}, engine::Above(0)};
  engine::Camera* came = nullptr;

  // For a screen of W x H pixels: the aspect to fit to, or (0, 0) when the screen's own is accepted.
  engine::Vec2 GetTargetAspect(engine::Vec2 screen) const;
  // The viewport that shows `targetAspect` on that screen.
  static engine::ViewportRect CalcAspect(engine::Vec2 screen, engine::Vec2 targetAspect);
  // The capped resolution for that screen, or {0, 0} when it needs no cap.
  engine::Vec2 CappedResolution(engine::Vec2 screen) const;

 private:
  void AdjustResolution();
};

}  // namespace zolvani
