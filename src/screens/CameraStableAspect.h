#pragma once
#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Properties.h"

namespace zolvani {

// Keeps a camera fitted to the design area while the screen changes shape (a resized window, full
// screen): refits on the first frame after the screen size changed, and sets the orthographic size
// from the design height and pixels per unit.
class CameraStableAspect : public engine::Component {
 public:
  const char* TypeName() const override { return "CameraStableAspect"; }
  void Awake() override;
  void Update() override { UpdateCameraWithCheck(); }

  engine::Camera* refCamera = nullptr;
  engine::Property<int> width{this, "width", 720, engine::Above(0)};
  engine::Property<int> height{this, "height", 1280, engine::Above(0)};
  engine::Property<float> pixelPerUnit{this, "pixelPerUnit", 100, engine::Above(0)};
  int m_width = -1;
  int m_height = -1;

  void UpdateCamera();
  void UpdateCameraWithCheck();
  // The fitting for a W x H screen, without touching a camera.
  struct Fit {
    engine::ViewportRect viewport;
    float orthographicSize = 0;
  };
  Fit FitFor(float screenWidth, float screenHeight) const;
};

}  // namespace zolvani
