#include <gtest/gtest.h>

#include "platform/Viewport.h"

using platform::Viewport;

namespace {

TEST(ViewportTest, FitsNineBySixteenWithBands) {
  struct Case {
    int w, h;
    float x, y, width, height;
  };
  const Case cases[] = {
      {720, 1280, 0, 0, 720, 1280},      // the design size
      {1080, 1920, 0, 0, 1080, 1920},    // 9:16, larger
      {1440, 3200, 0, 320, 1440, 2560},  // taller: bands above and below
      {1536, 2048, 192, 0, 1152, 2048},  // wider: bands left and right
      {1280, 720, 437.5f, 0, 405, 720},  // landscape
  };
  for (const Case& c : cases) {
    Viewport v = Viewport::Fit(c.w, c.h);
    EXPECT_FLOAT_EQ(v.X(), c.x) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(v.Y(), c.y) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(v.Width(), c.width) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(v.Height(), c.height) << c.w << "x" << c.h;
  }
}

TEST(ViewportTest, MapsDesignPixelsToTheWindowAndBack) {
  Viewport v = Viewport::Fit(1536, 2048);  // scale 1.6, bands of 192 at the sides
  engine::Vec2 topLeft = v.ToWindow(engine::Vec2{-360, 640});
  EXPECT_FLOAT_EQ(topLeft.x, 192);
  EXPECT_FLOAT_EQ(topLeft.y, 0);
  engine::Vec2 centre = v.ToWindow(engine::Vec2{0, 0});
  EXPECT_FLOAT_EQ(centre.x, 768);
  EXPECT_FLOAT_EQ(centre.y, 1024);
  engine::Vec2 back = v.ToDesign({500, 300});
  engine::Vec2 again = v.ToWindow(back);
  EXPECT_NEAR(again.x, 500, 1e-3);
  EXPECT_NEAR(again.y, 300, 1e-3);
  EXPECT_GT(v.ToDesign({500, 300}).y, v.ToDesign({500, 400}).y) << "y goes up in design pixels";
}

}  // namespace

namespace {

// A camera's viewport (fractions, y from the bottom) places the design area: as large as fits the
// box, centred in it, never stretched.
TEST(ViewportTest, DrawsIntoACameraViewportWithoutStretching) {
  struct Case {
    int w, h;
    engine::ViewportRect camera;
    float x, y, width, height;
  };
  const Case cases[] = {
      {1440, 3200, {0, 0.1f, 1, 0.8f}, 0, 320, 1440, 2560},
      {1536, 2048, {0.125f, 0, 0.75f, 1}, 192, 0, 1152, 2048},
      {1536, 2048, {0, 0, 1, 1}, 192, 0, 1152, 2048},    // a box of another shape: fitted inside it
      {720, 2560, {0, 0, 1, 0.5f}, 0, 1280, 720, 1280},  // the lower half of the window
      {720, 1280, {0, 0, 0, 0}, 0, 1280, 0, 0},          // no box: nothing to see, and no division by zero
  };
  for (const Case& c : cases) {
    Viewport v = Viewport::InCamera(c.w, c.h, c.camera);
    EXPECT_NEAR(v.X(), c.x, 0.01) << c.w << "x" << c.h;
    EXPECT_NEAR(v.Y(), c.y, 0.01) << c.w << "x" << c.h;
    EXPECT_NEAR(v.Width(), c.width, 0.01) << c.w << "x" << c.h;
    EXPECT_NEAR(v.Height(), c.height, 0.01) << c.w << "x" << c.h;
  }
}

}  // namespace
