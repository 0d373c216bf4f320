#pragma once
#include "engine/Camera.h"
#include "engine/Math.h"

namespace platform {

// Where the 720 x 1280 design area sits in a window: the largest 9:16 rectangle that fits, centred,
// with bands on the two other sides. Maps design pixels (origin at the centre, y up) to window
// pixels (origin top left, y down) and back.
class Viewport {
 public:
  Viewport() = default;
  // Fits the design area into a window of `width` x `height` pixels.
  static Viewport Fit(int width, int height);
  // The design area drawn into a camera's viewport (fractions of the window, y from the bottom):
  // as large as fits that box, centred in it, never stretched.
  static Viewport InCamera(int width, int height, const engine::ViewportRect& camera);
  // The main camera's viewport when the scene has a camera, else Fit.
  static Viewport ForScene(int width, int height);

  float X() const { return x; }
  float Y() const { return y; }
  float Width() const { return width; }
  float Height() const { return height; }
  int WindowWidth() const { return windowWidth; }
  int WindowHeight() const { return windowHeight; }
  // Window pixels per design pixel.
  float Scale() const { return scale; }

  engine::Vec2 ToWindow(engine::Vec2 design) const;
  engine::Vec2 ToDesign(engine::Vec2 window) const;
  // The window rectangle (left, top, width, height) of a design rectangle.
  struct Box {
    float x = 0, y = 0, w = 0, h = 0;
  };
  Box BoxOf(const engine::Rect& design) const;

 private:
  float x = 0, y = 0;
  float width = engine::DESIGN_WIDTH, height = engine::DESIGN_HEIGHT;
  int windowWidth = static_cast<int>(engine::DESIGN_WIDTH),
      windowHeight = static_cast<int>(engine::DESIGN_HEIGHT);
  float scale = 1;
};

}  // namespace platform
