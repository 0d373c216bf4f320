#pragma once
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Properties.h"

namespace engine {

// The part of the screen a camera draws into, as fractions of the screen: x and y of its lower left
// corner (y measured from the bottom), width and height.
struct ViewportRect {
  float x = 0, y = 0, width = 1, height = 1;
  friend bool operator==(const ViewportRect&, const ViewportRect&) = default;
};

// The scene's view: where on the screen the design area is drawn (the viewport; the rest is bands)
// and how many world units it shows above and below its centre. The screen-fitting components set
// these; the platform draws the frame into the main camera's viewport.
class Camera : public Component {
 public:
  const char* TypeName() const override { return "Camera"; }
  ViewportRect viewport;
  Property<float> orthographicSize{this, "orthographicSize", ORTHOGRAPHIC_SIZE, Above(0)};

  // The first active camera of the active scene, else of the surviving objects; nullptr if none.
  static Camera* Main();
};

}  // namespace engine
