#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cmath>

#include "GameHarness.h"
#include "SdlText.h"
#include "engine/Engine.h"
#include "engine/Widgets.h"
#include "platform/HeadlessCanvas.h"
#include "platform/Renderer.h"
#include "platform/Viewport.h"

using namespace engine;
using zolvani::testing::GameHarness;

namespace {

// The software renderer drawing the engine's scene into an image: what a player would see.
class RendererTest : public zolvani::testing::WithSdlText<::testing::Test> {
 protected:
  GameHarness game{Options()};

  static GameHarness::Options Options() {
    GameHarness::Options o;
    o.registerGame = false;
    o.extraRoots = {ZOLVANI_FIXTURES_DIR "/platform"};
    return o;
  }

  Object& Ui(const std::string& name, Vec2 pos, Vec2 size, Object* parent = nullptr) {
    Object& o = game.Engine().CreateObject(name, parent);
    o.MakeUi({Anchor::CENTER, size});
    o.SetLocalPosition({pos.x, pos.y, 0});
    return o;
  }
  Image& Plain(const std::string& name, Vec2 pos, Vec2 size, Color c, Object* parent = nullptr) {
    auto& img = game.Engine().AddComponent<Image>(Ui(name, pos, size, parent));
    img.color = c;
    return img;
  }

  // Draws the scene into a canvas of w x h pixels.
  std::unique_ptr<platform::HeadlessCanvas> Draw(int w = 720, int h = 1280) {
    auto canvas = std::make_unique<platform::HeadlessCanvas>(w, h);
    EXPECT_TRUE(canvas->Ok()) << canvas->Error();
    platform::Renderer renderer(canvas->Renderer(), game.Engine().GetResources(),
                                [](const std::string& m) { ADD_FAILURE() << m; });
    renderer.Draw(game.Engine(), platform::Viewport::Fit(w, h));
    return canvas;
  }

  struct Ink {
    long count = 0;
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // inclusive bounds
  };
  // Pixels for which `is` holds, and where they are.
  template <class F>
  static Ink Find(const platform::HeadlessCanvas& c, F is) {
    Ink ink;
    for (int y = 0; y < c.Height(); ++y)
      for (int x = 0; x < c.Width(); ++x)
        if (is(c.Pixel(x, y))) {
          ++ink.count;
          ink.left = std::min(ink.left, x);
          ink.right = std::max(ink.right, x);
          ink.top = std::min(ink.top, y);
          ink.bottom = std::max(ink.bottom, y);
        }
    return ink;
  }
  static bool Dark(Color c) { return c.r < 128 && c.g < 128 && c.b < 128; }
  static bool Lit(Color c) { return c.r > 128 && c.g > 128 && c.b > 128; }
  static bool Red(Color c) { return c.r > 200 && c.g < 60 && c.b < 60; }
};

TEST_F(RendererTest, LabelsLandInsideTheirRectangles) {
  // A white board; black labels on it. Window pixel (x, y) is design (x - 360, 640 - y).
  Plain("Board", {0, 0}, {720, 1280}, {255, 255, 255, 255});
  struct Case {
    const char* text;
    Vec2 pos, size;
    float fontSize;
    bool shrink;
  };
  const Case cases[] = {
      {"ポムヴァトラ Pomvatra", {0, 400}, {600, 80}, 40, false},
      {"水素 H₂O と二酸化炭素 CO₂、どっちがどっちやねん！", {0, 100}, {300, 240}, 36, false},  // wraps
      {"A very long English sentence that only fits when the font shrinks a lot",
       {0, -300},
       {260, 60},
       48,
       true},
  };
  for (const Case& c : cases) {
    Object& label = Ui("Label", c.pos, c.size);
    auto& t = game.Engine().AddComponent<Text>(label);
    t.text = c.text;
    t.fontSize = c.fontSize;
    t.color = {0, 0, 0, 255};
    t.shrinkToFit = c.shrink;
    auto canvas = Draw();
    Ink ink = Find(*canvas, Dark);
    float left = 360 + c.pos.x - c.size.x / 2, top = 640 - c.pos.y - c.size.y / 2;
    EXPECT_GT(ink.count, 200) << c.text;
    EXPECT_GE(ink.left, left - 1) << c.text;
    EXPECT_LE(ink.right, left + c.size.x + 1) << c.text;
    EXPECT_GE(ink.top, top - 1) << c.text;
    EXPECT_LE(ink.bottom, top + c.size.y + 1) << c.text;
    // Centred both ways: the ink's middle is near the rectangle's.
    EXPECT_NEAR((ink.left + ink.right) / 2.0, left + c.size.x / 2, c.size.x * 0.1) << c.text;
    EXPECT_NEAR((ink.top + ink.bottom) / 2.0, top + c.size.y / 2, c.size.y * 0.15) << c.text;
    game.Engine().Destroy(label);
    game.Step();
  }
}

TEST_F(RendererTest, LabelsAlignLeftAndRightAndDropZeroWidthSpaces) {
  Plain("Board", {0, 0}, {720, 1280}, {255, 255, 255, 255});
  auto label = [&](const char* name, const char* text, Vec2 pos, Align align) {
    auto& t = game.Engine().AddComponent<Text>(Ui(name, pos, {600, 60}));
    t.text = text;
    t.fontSize = 40;
    t.color = {0, 0, 0, 255};
    t.align = align;
    return &t;
  };
  label("L", "left", {0, 300}, Align::LEFT);
  label("R", "right", {0, 0}, Align::RIGHT);
  auto canvas = Draw();
  auto rowInk = [&](int y0, int y1) {
    Ink ink;
    for (int y = y0; y < y1; ++y)
      for (int x = 0; x < 720; ++x)
        if (Dark(canvas->Pixel(x, y))) {
          ink.left = std::min(ink.left, x);
          ink.right = std::max(ink.right, x);
          ++ink.count;
        }
    return ink;
  };
  Ink l = rowInk(310, 370), r = rowInk(610, 670);
  EXPECT_LT(l.left, 60 + 10);    // the box starts at x 60
  EXPECT_GT(r.right, 660 - 10);  // and ends at x 660
  EXPECT_GT(l.count, 50);

  // U+200B draws as nothing: the same ink as the text without it.
  auto* a = label("A", "ab\u200Bcd", {0, -300}, Align::LEFT);
  auto with = Find(*Draw(), Dark).count;
  a->text = "abcd";
  auto without = Find(*Draw(), Dark).count;
  EXPECT_EQ(with, without);
}

// The rows of a list read alike: labels of one size group are drawn at the size the longest
// shrinks to, while a label of no group keeps its own.
TEST_F(RendererTest, LabelsOfOneSizeGroupAreDrawnAtOneSize) {
  Plain("Board", {0, 0}, {720, 1280}, {255, 255, 255, 255});
  struct Row {
    const char* text;
    const char* group;
    float y;
  };
  // Each text rises to "d" and falls to "p": the same size draws the same height of ink.
  const Row rows[] = {{"You pressed: Sodium", "notes", 300},
                      {"You pressed: hydrogen peroxide, and then some", "notes", 100},
                      {"You pressed: Sodium", "", -100}};
  for (const Row& r : rows) {
    auto& t = game.Engine().AddComponent<Text>(Ui("Note", {0, r.y}, {320, 60}));
    t.text = r.text;
    t.fontSize = 36;
    t.color = {0, 0, 0, 255};
    t.wrap = false;
    t.shrinkToFit = true;
    t.sizeGroup = r.group;
  }
  auto canvas = Draw();
  auto inkHeight = [&](float y) {
    const int top = static_cast<int>(640 - y - 30), bottom = static_cast<int>(640 - y + 30);
    int first = -1, last = -1;
    for (int py = top; py < bottom; ++py)
      for (int px = 0; px < 720; ++px)
        if (Dark(canvas->Pixel(px, py))) {
          if (first < 0) first = py;
          last = py;
          break;
        }
    return first < 0 ? 0 : last - first + 1;
  };
  const int shortOne = inkHeight(300), longOne = inkHeight(100), alone = inkHeight(-100);
  EXPECT_GT(longOne, 10);
  EXPECT_NEAR(shortOne, longOne, 1) << "the group's short label keeps a size of its own";
  EXPECT_GT(alone, longOne + 4) << "a label of no group shrinks with its group";
}

TEST_F(RendererTest, FillFractionShowsThatPartOfTheImage) {
  struct Case {
    FillMethod method;
    bool fromEnd;
    // Expected bounds of the lit part in the 400 x 400 box at window (160, 440).
    int left, top, right, bottom;
  };
  const Case cases[] = {
      {FillMethod::HORIZONTAL, false, 160, 440, 260, 840}, {FillMethod::HORIZONTAL, true, 460, 440, 560, 840},
      {FillMethod::VERTICAL, false, 160, 740, 560, 840},   {FillMethod::VERTICAL, true, 160, 440, 560, 540},
      {FillMethod::RADIAL, false, 360, 440, 560, 640},  // clockwise from the top: the top right quarter
      {FillMethod::RADIAL, true, 160, 440, 360, 640},   // anticlockwise: the top left quarter
  };
  for (const Case& c : cases) {
    Image& img = Plain("Gauge", {0, 0}, {400, 400}, {255, 255, 255, 255});
    img.SetFillAmount(0.25f);
    img.fillMethod = c.method;
    img.fillFromEnd = c.fromEnd;
    auto canvas = Draw();
    Ink ink = Find(*canvas, Lit);
    std::string what = std::to_string(static_cast<int>(c.method)) + (c.fromEnd ? " from end" : "");
    EXPECT_NEAR(ink.count, 400 * 400 / 4, 400 * 4) << what;  // a quarter of the box, give or take an edge
    EXPECT_NEAR(ink.left, c.left, 2) << what;
    EXPECT_NEAR(ink.top, c.top, 2) << what;
    EXPECT_NEAR(ink.right + 1, c.right, 2) << what;
    EXPECT_NEAR(ink.bottom + 1, c.bottom, 2) << what;
    game.Engine().Destroy(img.GetObject());
    game.Step();
  }
}

TEST_F(RendererTest, PicturesAreDrawnAtTheSizeAskedOnAnyWindow) {
  // The picture is 2:1 red; a box of another shape stretches it.
  auto& img = game.Engine().AddComponent<Image>(Ui("Block", {-100, 200}, {300, 150}));
  img.picture = "images/block.svg";
  auto& other = game.Engine().AddComponent<Image>(Ui("Thin", {100, -300}, {240, 40}));
  other.picture = "images/block.svg";
  // A world object: world units of 100 design pixels, through the camera.
  Object& world = game.Engine().CreateObject("World");
  world.SetWorldSize({1.5f, 0.5f});
  world.SetLocalPosition({2, -1, 0});
  game.Engine().AddComponent<Image>(world).picture = "images/block.svg";
  EXPECT_FLOAT_EQ(world.ScreenRect().w, 150);
  struct Case {
    int w, h;
  };
  for (Case window : {Case{720, 1280}, Case{360, 640}, Case{1000, 1280}}) {
    auto canvas = Draw(window.w, window.h);
    platform::Viewport v = platform::Viewport::Fit(window.w, window.h);
    std::string what = std::to_string(window.w) + "x" + std::to_string(window.h);
    // Within a pixel and a half: edges on half pixels round either way.
    for (Object* o : {&img.GetObject(), &other.GetObject(), &world}) {
      platform::Viewport::Box box = v.BoxOf(o->ScreenRect());
      Ink inside;
      for (int y = static_cast<int>(box.y) - 4; y < box.y + box.h + 4; ++y)
        for (int x = static_cast<int>(box.x) - 4; x < box.x + box.w + 4; ++x)
          if (Red(canvas->Pixel(x, y))) {
            inside.left = std::min(inside.left, x);
            inside.right = std::max(inside.right, x);
            inside.top = std::min(inside.top, y);
            inside.bottom = std::max(inside.bottom, y);
          }
      EXPECT_NEAR(inside.left, box.x, 1.5) << what << " " << o->Name();
      EXPECT_NEAR(inside.top, box.y, 1.5) << what << " " << o->Name();
      EXPECT_NEAR(inside.right + 1, box.x + box.w, 1.5) << what << " " << o->Name();
      EXPECT_NEAR(inside.bottom + 1, box.y + box.h, 1.5) << what << " " << o->Name();
    }
    // The bands of a window wider than 9:16 stay black.
    if (v.X() > 1) {
      EXPECT_EQ(canvas->Pixel(static_cast<int>(v.X()) - 1, window.h / 2), (Color{0, 0, 0, 255}));
    }
  }
}

TEST_F(RendererTest, GradientsSpanTheirShape) {
  // Blue at the top to white at the bottom, in the shape's own box (x2="0" y2="1").
  auto& img = game.Engine().AddComponent<Image>(Ui("Sky", {0, 0}, {200, 400}));
  img.picture = "images/gradient.svg";
  auto canvas = Draw();
  Color top = canvas->Pixel(360, 445), middle = canvas->Pixel(360, 640), bottom = canvas->Pixel(360, 835);
  EXPECT_LT(top.r, 40);
  EXPECT_NEAR(middle.r, 128, 30);
  EXPECT_GT(bottom.r, 215);
  EXPECT_GT(middle.b, 240);
}

TEST_F(RendererTest, ButtonsShowPressedAndFocusedLooks) {
  Image& img = Plain("Button", {0, 0}, {300, 100}, {255, 0, 0, 255});
  auto& button = game.Engine().AddComponent<Button>(img.GetObject());
  Ink normal = Find(*Draw(), Red);

  button.pressed = true;
  auto pressedCanvas = Draw();
  Ink darker = Find(*pressedCanvas, [](Color c) { return c.r > 150 && c.r < 230 && c.g < 40; });
  EXPECT_EQ(Find(*pressedCanvas, [](Color c) { return c.r > 240; }).count, 0) << "a pressed button is darker";
  EXPECT_GT(darker.left, normal.left + 4) << "and smaller";
  EXPECT_LT(darker.right, normal.right - 4);

  button.pressed = false;
  button.focused = true;
  auto focusCanvas = Draw();
  // The ring lies just outside the button.
  Color ring = focusCanvas->Pixel(360, normal.top - 6);
  EXPECT_TRUE(ring.r > 200 && ring.g > 150 && ring.b < 120)
      << int(ring.r) << "," << int(ring.g) << "," << int(ring.b);
}

// The knob runs from one end of the drawn bar to the other: at 0 its centre is on the bar's left end,
// at 1 on its right end, and the value under a point of the bar is where the knob would be drawn. A
// focused slider gets the ring buttons get.
TEST_F(RendererTest, ASliderKnobSpansExactlyItsDrawnBar) {
  Object& o = Ui("Slider", {40, 0}, {300, 64});
  auto& slider = game.Engine().AddComponent<Slider>(o);
  auto near = [](Color c, Color want) {
    return std::abs(c.r - want.r) < 8 && std::abs(c.g - want.g) < 8 && std::abs(c.b - want.b) < 8;
  };
  auto bar = [&](Color c) { return near(c, {214, 224, 240, 255}) || near(c, {91, 156, 240, 255}); };
  auto knobEdge = [&](Color c) { return near(c, {46, 63, 115, 255}); };
  slider.SetValueWithoutNotify(0.5f);
  const Ink track = Find(*Draw(), bar);
  ASSERT_GT(track.count, 0);
  // Canvas pixels are design pixels here, with the design area's centre at (360, 640).
  const float barLeft = static_cast<float>(track.left) - 360,
              barRight = static_cast<float>(track.right + 1) - 360;
  EXPECT_NEAR(slider.ValueAt(barLeft), 0.0f, 0.01f);
  EXPECT_NEAR(slider.ValueAt(barRight), 1.0f, 0.01f);
  for (float value : {0.0f, 0.3f, 1.0f}) {
    slider.SetValueWithoutNotify(value);
    const Ink knob = Find(*Draw(), knobEdge);
    ASSERT_GT(knob.count, 0) << value;
    const float centre = static_cast<float>(knob.left + knob.right + 1) * 0.5f - 360;
    EXPECT_NEAR(centre, barLeft + (barRight - barLeft) * value, 1.5f) << value;
    EXPECT_NEAR(centre, slider.KnobX(), 1.5f) << value;
  }
  slider.focused = true;
  auto focusCanvas = Draw();
  Color ring = focusCanvas->Pixel(400, 640 - 32 - 6);
  EXPECT_TRUE(ring.r > 200 && ring.g > 150 && ring.b < 120)
      << int(ring.r) << "," << int(ring.g) << "," << int(ring.b);
}

TEST_F(RendererTest, HiddenObjectsAndPanelsOutsideAListAreNotDrawn) {
  Object& panel = Plain("Panel", {0, 300}, {200, 200}, {255, 255, 255, 255}).GetObject();
  Plain("OnHiddenPanel", {0, 0}, {100, 100}, {255, 255, 255, 255}, &panel);
  panel.SetActive(false);
  Image& list = Plain("List", {0, -200}, {200, 200}, {0, 0, 0, 255});
  game.Engine().AddComponent<ScrollSnap>(list.GetObject());
  for (int i = 0; i < 3; ++i)
    Plain("Page" + std::to_string(i), {0, 0}, {200, 200}, {255, 255, 255, 255}, &list.GetObject());
  game.Step(2);  // the list lays its panels out side by side

  Ink ink = Find(*Draw(), Lit);
  // Only the current panel shows, inside the list's own rectangle.
  EXPECT_NEAR(ink.count, 200 * 200, 200 * 4);
  EXPECT_GE(ink.left, 259);
  EXPECT_LE(ink.right, 460);
  EXPECT_GE(ink.top, 739);
}

}  // namespace
