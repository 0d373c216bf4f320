/*
 * Renders labels with the real fonts onto an off-screen canvas and judges them by the pixels that
 * come out lit or by the sizes the renderer reports. Some tests pass a single Text straight to
 * TextRenderer::Render and look at its image alone; the others draw the whole engine scene through
 * Renderer::Draw, in a 720 x 1280 viewport where one design pixel is one canvas pixel. Pixels are
 * scanned into a bounding box and a count, which are compared with the image's edges, another
 * drawing or the button's box. Since a scene drawing shows whatever the engine holds, labels of an
 * earlier step have to be destroyed before a later one is measured.
 */
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <string>

#include "GameHarness.h"
#include "SdlText.h"
#include "engine/Engine.h"
#include "engine/Widgets.h"
#include "platform/FontLibrary.h"
#include "platform/HeadlessCanvas.h"
#include "platform/Renderer.h"
#include "platform/TextRenderer.h"
#include "platform/Viewport.h"

using namespace engine;
using zolvani::testing::GameHarness;

namespace {

class TextRendererTest : public zolvani::testing::WithSdlText<::testing::Test> {
 protected:
  // Static because it is called to build `game` while the fixture itself is still being
  // constructed.
  static GameHarness::Options Options() {
    GameHarness::Options o;
    o.registerGame = false;
    return o;
  }
  // Places the object by its centre, relative to the middle of its parent, with y going up: {0,
  // -400} in a 720 x 1280 window is centred on row 640 + 400 = 1040.
  Object& Ui(const std::string& name, Vec2 pos, Vec2 size, Object* parent = nullptr) {
    Object& o = game.Engine().CreateObject(name, parent);
    o.MakeUi({Anchor::CENTER, size});
    o.SetLocalPosition({pos.x, pos.y, 0});
    return o;
  }
  // Bounds are inclusive pixel positions. With nothing lit they keep their starting values, left
  // and top huge and right and bottom -1, so a test has to check count before it trusts them.
  struct Ink {
    long count = 0;
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  };
  // One channel above 40 is enough, so dark outlines count as ink too: {29, 91, 168} passes on
  // green and blue. Fainter traces of smoothed edges on black are ignored.
  static bool Inked(Color c) { return c.r > 40 || c.g > 40 || c.b > 40; }
  // Scans columns x0 to x1 - 1 and rows y0 to y1 - 1, so passing an image's width and height
  // covers exactly that image.
  static Ink InkIn(const platform::HeadlessCanvas& c, int x0, int y0, int x1, int y1) {
    Ink ink;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (Inked(c.Pixel(x, y))) {
          ++ink.count;
          ink.left = std::min(ink.left, x);
          ink.right = std::max(ink.right, x);
          ink.top = std::min(ink.top, y);
          ink.bottom = std::max(ink.bottom, y);
        }
    return ink;
  }
  // The label's text image alone, copied to the top left of a black canvas.
  static platform::TextRenderer::Placed Image(platform::HeadlessCanvas& canvas, platform::TextRenderer& texts,
                                              const Text& t, float w, float h) {
    SDL_SetRenderDrawColor(canvas.Renderer(), 0, 0, 0, 255);
    SDL_RenderClear(canvas.Renderer());
    auto p = texts.Render(t, w, h, 1);
    if (!p.texture) return p;
    // The copy keeps the image's own size, so canvas coordinates are image coordinates and the
    // caller can scan from 0, 0 to p.w, p.h.
    SDL_Rect dst{0, 0, p.w, p.h};
    SDL_RenderCopy(canvas.Renderer(), p.texture, nullptr, &dst);
    return p;
  }

  GameHarness game{Options()};
};

TEST_F(TextRendererTest, DescendersAreWholeInEveryOutlinedStyle) {
  // The outlined styles the game's screens use.
  struct Style {
    float size;
    bool bold;
    Color fill, outline;
    float outlineWidth;
  };
  const Style styles[] = {
      {26, true, {255, 79, 123, 255}, {255, 255, 255, 255}, 3},
      {42, true, {255, 212, 59, 255}, {46, 63, 115, 255}, 4},
      {44, true, {255, 95, 126, 255}, {255, 255, 255, 255}, 4},
      {42, true, {255, 255, 255, 255}, {29, 91, 168, 255}, 2},
      {96, true, {255, 255, 255, 255}, {46, 63, 115, 255}, 5},
      {36, true, {255, 255, 255, 255}, {194, 58, 88, 255}, 2},
      {40, false, {255, 255, 255, 255}, {31, 127, 62, 255}, 2},
  };
  // Each text with a letter of its line that has no descender, to find the baseline by.
  const std::pair<const char*, const char*> texts[] = {
      {"Ag", "A"}, {"Try again!", "T"}, {"Oxygen", "x"}, {"Phosphorus", "P"}, {"Yummy!", "Y"}, {"jpqy", "h"}};
  // Declared before the fonts and the text renderer so that it is destroyed after them, as the
  // text renderer is built on its SDL renderer.
  platform::HeadlessCanvas canvas(1400, 400);
  platform::FontLibrary fonts;
  platform::TextRenderer renderer(canvas.Renderer(), fonts);
  Text& t = game.Engine().AddComponent<Text>(Ui("Label", {0, 0}, {100, 100}));
  for (const Style& st : styles)
    for (auto [text, plain] : texts) {
      t.fontSize = st.size;
      t.bold = st.bold;
      t.color = st.fill;
      t.outline = st.outline;
      t.outlineWidth = st.outlineWidth;
      // On one line the lowest ink is that line's descender; a second line would push it down and
      // spoil the comparison with the plain letter.
      t.wrap = false;
      std::string what = std::string(text) + " at " + std::to_string(static_cast<int>(st.size));
      t.text = text;
      auto p = Image(canvas, renderer, t, 1200, 300);
      ASSERT_TRUE(p.texture) << what;
      Ink all = InkIn(canvas, 0, 0, p.w, p.h);
      // Must come before the edge checks: an Ink that found nothing has top and left at 1 << 30
      // and right and bottom at -1, which would pass all four.
      ASSERT_GT(all.count, 0) << what;
      // Nothing is cut: the image's edges stay clear.
      EXPECT_GT(all.top, 0) << what;
      EXPECT_GT(all.left, 0) << what;
      // The last row is p.h - 1 and bottom is inclusive, so the strict comparison demands at least
      // one empty row below the ink.
      EXPECT_LT(all.bottom, p.h - 1) << what << " is cut at the bottom";
      EXPECT_LT(all.right, p.w - 1) << what;
      // And the descender reaches well below the baseline.
      t.text = plain;
      // Same style and same box with just the text changed, so both images start at row 0 and
      // their lowest rows can be subtracted.
      auto q = Image(canvas, renderer, t, 1200, 300);
      Ink base = InkIn(canvas, 0, 0, q.w, q.h);
      // The outline lowers both bottoms alike and so drops out of the difference. Rows are whole
      // numbers: at size 42 the limit of 5.88 means at least 6 rows, at size 96 the limit of 13.44
      // means 14.
      EXPECT_GE(all.bottom - base.bottom, 0.14f * st.size) << what << ": its descender is short";
    }
}

TEST_F(TextRendererTest, AScaledLabelLooksLikeALargerOne) {
  // A label at scale 2 is drawn from an image made at scale 2, so it matches a label twice the size.
  struct Case {
    float scale;
  };
  // Besides the plain doubling, the factors cover uneven enlargement and, with 0.6, a label drawn
  // smaller than its own size.
  for (Case c : {Case{2.0f}, Case{1.3f}, Case{3.7f}, Case{0.6f}}) {
    Object& board = Ui("Board", {0, 0}, {720, 1280});
    Object& scaled = Ui("Scaled", {0, 200}, {200, 60}, &board);
    scaled.SetLocalScale({c.scale, c.scale, 1});
    Text& a = game.Engine().AddComponent<Text>(scaled);
    a.text = "Hydrogen";
    a.fontSize = 30;
    a.color = {255, 255, 255, 255};
    platform::HeadlessCanvas canvas(720, 1280);
    platform::Renderer renderer(canvas.Renderer(), game.Engine().GetResources(), {});
    renderer.Draw(game.Engine(), platform::Viewport::Fit(720, 1280));
    // Measured before the second Draw, which goes to the same canvas.
    Ink big = InkIn(canvas, 0, 0, 720, 1280);

    scaled.SetLocalScale({1, 1, 1});
    // Moves the factor from the scale into the box and the font, leaving the same area on screen:
    // at 2, a 200 x 60 box with size 30 becomes 400 x 120 with size 60.
    scaled.Rect().size = {200 * c.scale, 60 * c.scale};
    a.fontSize = 30 * c.scale;
    renderer.Draw(game.Engine(), platform::Viewport::Fit(720, 1280));
    Ink same = InkIn(canvas, 0, 0, 720, 1280);
    std::string what = "scale " + std::to_string(c.scale);
    // The allowance grows with the scale, since a rounding of one pixel in the label's own units
    // is magnified with it: 4 pixels at scale 2, 5.7 at 3.7.
    EXPECT_NEAR(big.left, same.left, 2 + c.scale) << what;
    EXPECT_NEAR(big.right, same.right, 2 + c.scale) << what;
    EXPECT_NEAR(big.top, same.top, 2 + c.scale) << what;
    EXPECT_NEAR(big.bottom, same.bottom, 2 + c.scale) << what;
    // Similar bounds could still hide thinner or blurred strokes, so the amount of ink has to
    // agree within 12 % as well.
    EXPECT_NEAR(big.count, same.count, same.count * 0.12) << what;
    // The next scale is measured over the whole canvas, so this board and its label have to be
    // gone before it is drawn.
    game.Engine().Destroy(board);
    game.Step();
  }
}

TEST_F(TextRendererTest, AnimatedAndChangingLabelsStayWithinTheBudget) {
  // A countdown growing from 1 to 5 times its size, and a counter whose text changes every frame.
  Object& count = Ui("Count", {0, 0}, {300, 100});
  Text& digit = game.Engine().AddComponent<Text>(count);
  digit.text = "3";
  digit.fontSize = 96;
  digit.color = {255, 255, 255, 255};
  digit.outline = {46, 63, 115, 255};
  digit.outlineWidth = 5;
  Text& counter = game.Engine().AddComponent<Text>(Ui("Counter", {0, -400}, {300, 60}));
  counter.fontSize = 40;
  counter.color = {255, 255, 255, 255};
  platform::HeadlessCanvas canvas(720, 1280);
  platform::Renderer renderer(canvas.Renderer(), game.Engine().GetResources(), {});
  const size_t budget = platform::TextRenderer::DEFAULT_BUDGET;
  size_t most = 0;
  for (int frame = 0; frame < 600; ++frame) {
    // Runs from 1 at frame 0 to 5 at frame 119, then starts again: five rounds in 600 frames.
    float s = 1 + 4 * static_cast<float>(frame % 120) / 119;
    count.SetLocalScale({s, s, 1});
    // A different number each frame, from 0 up to 4743481, so no frame can reuse the previous
    // image and a cache that dropped nothing would keep growing.
    counter.text = std::to_string(frame * 7919);
    renderer.Draw(game.Engine(), platform::Viewport::Fit(720, 1280));
    // The peak is kept over the run, as the size after the last frame would not show an earlier
    // excess.
    most = std::max(most, renderer.Texts().CachedBytes());
  }
  EXPECT_LE(most, budget);
  // The countdown's images: a handful of steps, not one a frame.
  counter.text = "";
  for (int frame = 0; frame < 120; ++frame) {
    float s = 1 + 4 * static_cast<float>(frame) / 119;
    count.SetLocalScale({s, s, 1});
    renderer.Draw(game.Engine(), platform::Viewport::Fit(720, 1280));
  }
  // Taken after a full pass has met every scale; the second pass repeats exactly those values, so
  // each should find its image already made.
  size_t before = renderer.Texts().CachedCount();
  for (int frame = 0; frame < 120; ++frame) {
    float s = 1 + 4 * static_cast<float>(frame) / 119;
    count.SetLocalScale({s, s, 1});
    renderer.Draw(game.Engine(), platform::Viewport::Fit(720, 1280));
  }
  EXPECT_EQ(renderer.Texts().CachedCount(), before) << "the second pass makes no new image";

  // The expected levels are powers of the square root of 2, taken upwards: 1.2 lies between 1 and
  // 1.41421 and gives 1.41421, 5 lies between 4 and 5.65685 and gives 5.65685. Scales from 1 to 5
  // thus meet six levels: 1, 1.41421, 2, 2.82843, 4 and 5.65685. Zero fits no power and gives 1.
  struct Level {
    float own, level;
  };
  for (Level l : {Level{1, 1}, Level{0.9995f, 1}, Level{1.2f, 1.41421f}, Level{2, 2}, Level{5, 5.65685f},
                  Level{0.6f, 0.70711f}, Level{0, 1}})
    EXPECT_NEAR(platform::TextRenderer::Level(l.own), l.level, 1e-3) << l.own;
}

TEST_F(TextRendererTest, SentencesWrapAtAReadableSizeWhereAnswersKeepToOneLine) {
  // Labels as the scenes lay them out: music select's description board, a practice type button and
  // an answer button. A sentence squeezed onto one line would read far smaller than its neighbours.
  struct Case {
    const char* text;
    int w, h, size;
    bool bold;
    Align align;
    int lines;
    double keeps;  // of the label's own size, at least
  };
  const Case cases[] = {
      {"Once you clear \"Gavotte\", you'll be able to play this music!", 570, 186, 27, false, Align::LEFT, 2,
       0.9},
      {"Once you clear \"Twinkle Twinkle Little Star\", you'll be able to play this music!", 570, 186, 27,
       false, Align::LEFT, 2, 0.9},
      {"Once you clear \"????????\", you'll be able to play this music!", 570, 186, 27, false, Align::LEFT, 2,
       0.9},
      {"\"ガヴォット\"をクリアしたらプレイできるようになるで!", 570, 186, 27, false, Align::LEFT, 2, 0.9},
      {"Chemical formula name", 260, 100, 32, true, Align::CENTER, 2, 0.85},
      {"Chemical formula", 260, 100, 32, true, Align::CENTER, 1, 0.85},
      {"硫酸カルシウム", 280, 140, 42, true, Align::CENTER, 1, 0.85},
  };
  platform::HeadlessCanvas canvas(720, 1280);
  platform::FontLibrary fonts;
  platform::TextRenderer texts(canvas.Renderer(), fonts);
  for (const Case& c : cases) {
    // Labels pile up in the scene from case to case, which does not matter here: Render is given
    // one Text, not the scene.
    Text& t = game.Engine().AddComponent<Text>(
        Ui("Label", {0, 0}, {static_cast<float>(c.w), static_cast<float>(c.h)}));
    t.text = c.text;
    t.fontSize = static_cast<float>(c.size);
    t.bold = c.bold;
    t.align = c.align;
    t.shrinkToFit = true;
    if (c.bold) {
      t.outline = {29, 91, 168, 255};
      t.outlineWidth = 2;
    }
    auto p = texts.Render(t, static_cast<float>(c.w), static_cast<float>(c.h), 1);
    EXPECT_EQ(p.lineCount, c.lines) << c.text << " at " << p.pixelSize << " px";
    // Lines and size are checked together, since either alone could be met by giving up the other.
    // A board text of 27 must keep at least 24.3 pixels, a button text of 32 at least 27.2.
    EXPECT_GE(p.pixelSize, c.keeps * c.size) << c.text << " on " << p.lineCount << " lines";
    // The image may exceed the label by the outline plus a pixel on both sides, and 2 more for
    // rounding: with an outline of 2, a 260 wide label allows 268.
    EXPECT_LE(p.w, c.w + 2 * (t.outlineWidth + 1) + 2) << c.text;
    EXPECT_LE(p.h, c.h + 2 * (t.outlineWidth + 1) + 2) << c.text;
  }
}

TEST_F(TextRendererTest, ShortLabelsShrinkOntoOneLineAndButtonsKeepAMargin) {
  // An answer button's label: 280 x 140 at 42 pixels, wrapping and shrinking.
  struct Case {
    const char* text;
    bool oneLine;
  };
  const Case cases[] = {{"硫酸カルシウム", true},
                        {"酸化アルミニウム", true},
                        {"Calcium sulfate", true},
                        {"水酸化カルシウム", true},
                        {"Sodium hydrogen carbonate", false}};
  platform::HeadlessCanvas canvas(720, 1280);
  platform::FontLibrary fonts;
  platform::TextRenderer texts(canvas.Renderer(), fonts);
  Text& t = game.Engine().AddComponent<Text>(Ui("Answer", {0, 0}, {280, 140}));
  t.fontSize = 42;
  t.bold = true;
  t.shrinkToFit = true;
  t.outline = {29, 91, 168, 255};
  t.outlineWidth = 2;
  for (const Case& c : cases) {
    t.text = c.text;
    auto p = texts.Render(t, 280, 140, 1);
    // Compares two truth values, so a false oneLine accepts any line count other than 1.
    EXPECT_EQ(p.lineCount == 1, c.oneLine) << c.text << ": " << p.lineCount << " lines";
    // Shrinking has a floor here: 0.6 of 42 is 25.2 pixels, so one line may not be bought with
    // tiny letters.
    EXPECT_GE(p.pixelSize, 0.6 * 42) << c.text;
  }

  // A label as large as its button still keeps off the button's edges.
  Object& button = Ui("Button", {0, 0}, {320, 220});
  game.Engine().AddComponent<Button>(button);
  Object& label = Ui("Text", {0, 0}, {320, 220}, &button);
  Text& on = game.Engine().AddComponent<Text>(label);
  on.text = "Potassium permanganate";
  on.fontSize = 60;
  on.shrinkToFit = true;
  on.color = {255, 255, 255, 255};
  // The answer label sits at the same centre and would be drawn into the ink measured below. `t`
  // must not be used after this.
  game.Engine().Destroy(t.GetObject());
  game.Step();
  platform::Renderer renderer(canvas.Renderer(), game.Engine().GetResources(), {});
  renderer.Draw(game.Engine(), platform::Viewport::Fit(720, 1280));
  Ink ink = InkIn(canvas, 0, 0, 720, 1280);
  ASSERT_GT(ink.count, 0);
  // The 320 x 220 button centred in 720 x 1280 spans columns 200 to 520 and rows 530 to 750; the
  // text must stay 10 pixels inside the sides and 5 inside the top and bottom.
  EXPECT_GE(ink.left, 200 + 10);
  EXPECT_LE(ink.right, 520 - 10);
  EXPECT_GE(ink.top, 530 + 5);
  EXPECT_LE(ink.bottom, 750 - 5);
}

}  // namespace
