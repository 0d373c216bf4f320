/*
 * Puts game objects on pretend screens of many shapes and checks that a 9:16 picture is kept, with
 * bands instead of stretching. A test sets the harness's screen size first. Then a fitting
 * component turns that size into the camera's viewport, and a canvas scaler or the platform
 * viewport turns the viewport into pixels. Later tests use the same harness for drifting
 * backgrounds, tapped figures and the refusal of bad scene properties. Components pick up changed
 * sizes on the next stepped frame, so a step stands between a change and its check.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "GameHarness.h"
#include "core/SettingsData.h"
#include "engine/Camera.h"
#include "engine/Widgets.h"
#include "platform/Viewport.h"
#include "screens/CameraStableAspect.h"
#include "screens/MainCameraController.h"
#include "screens/PenguinController.h"
#include "screens/RectScalerWithViewport.h"
#include "screens/ScrollObject.h"

namespace {

using zolvani::testing::GameHarness;

// The tolerance of 1e-5 takes in rows rounded to six decimals, such as 0.341797 for 0.341796875.
// Each side is checked on its own, so a failure shows which one is off and `what` tells which case
// it came from.
void ExpectViewport(const engine::ViewportRect& got, const engine::ViewportRect& want,
                    const std::string& what) {
  EXPECT_NEAR(got.x, want.x, 1e-5) << what;
  EXPECT_NEAR(got.y, want.y, 1e-5) << what;
  EXPECT_NEAR(got.width, want.width, 1e-5) << what;
  EXPECT_NEAR(got.height, want.height, 1e-5) << what;
}

std::string SizeText(float w, float h) {
  return std::to_string(static_cast<int>(w)) + "x" + std::to_string(static_cast<int>(h));
}

// A camera object of the kind every scene carries, made on a screen of the given size.
struct CameraRig {
  // The two pointers below refer to things the engine inside `game` made, so they are of use only
  // while the rig lives and the object has not been destroyed.
  GameHarness game;
  engine::Object* object = nullptr;
  engine::Camera* camera = nullptr;
  CameraRig(float w, float h) {
    // The size has to be in place before a fitting component is added, because some tests check
    // the viewport without stepping a frame.
    game.Device().screenSize = {w, h};
    object = &game.Engine().CreateObject("MainCamera");
    camera = &game.Engine().AddComponent<engine::Camera>(*object);
  }
};

TEST(FittingTest, MainCameraControllerFitsNineBySixteenAndCapsTheResolution) {
  struct Case {
    float w, h;
    engine::ViewportRect viewport;
    float resW, resH;  // 0: left as it is
  };
  // The viewport is the largest 9:16 box in the window, as a share of it. For 1440x3200 the box is
  // 1440x2560, so 2560 / 3200 = 0.8 of the height with 0.1 free above and below. The resolution
  // divides both sides by the larger of width / 720 and height / 1280: here max(2, 2.5) = 2.5,
  // giving 576x1280. The landscape row divides by 1920 / 720 = 2.667 and gives 720x405.
  const Case cases[] = {
      {1080, 1920, {0, 0, 1, 1}, 720, 1280},                 // exactly 9:16
      {1440, 3200, {0, 0.1f, 1, 0.8f}, 576, 1280},           // 9:20: bands above and below
      {1536, 2048, {0.125f, 0, 0.75f, 1}, 720, 960},         // 3:4: bands left and right
      {720, 1280, {0, 0, 1, 1}, 0, 0},                       // the design size
      {600, 1000, {0.0f, 0.0333333f, 1, 0.9375f}, 0, 0},     // small and a little taller than 9:16
      {1920, 1080, {0.341797f, 0, 0.316406f, 1}, 720, 405},  // a landscape monitor
  };
  for (const Case& c : cases) {
    CameraRig rig(c.w, c.h);
    auto& controller = rig.game.Engine().AddComponent<zolvani::MainCameraController>(*rig.object);
    rig.game.Step(1);  // Start: the resolution
    const std::string what = SizeText(c.w, c.h);
    // The controller was given no camera here, so it has to find the one on its own object.
    EXPECT_EQ(controller.came, rig.camera) << what;
    if (c.w == 600) {
      // 1000 / 600 = 1.667 > 16 / 9: the target is 9:16 and a = 0.6 / 0.5625.
      const float a = (600.0f / 1000.0f) / (9.0f / 16.0f);
      // 1 / a = 0.5625 / 0.6 = 0.9375 of the width is used, and the other 0.0625 is split into
      // 0.03125 on the left and on the right.
      ExpectViewport(rig.camera->viewport, {(1 - 1 / a) / 2, 0, 1 / a, 1}, what);
    } else {
      ExpectViewport(rig.camera->viewport, c.viewport, what);
    }
    if (c.resW == 0) {
      // A window no larger than 720x1280 must not cause even one request to the device, so the
      // requests are counted instead of comparing sizes.
      EXPECT_EQ(rig.game.Device().resolutionChanges, 0) << what;
    } else {
      EXPECT_EQ(rig.game.Device().resolution, (engine::Vec2{c.resW, c.resH})) << what;
      EXPECT_FALSE(rig.game.Device().resolutionFullScreen) << what;
    }
  }
}

// A result of {0, 0} means that no fitting is needed. The controller is used on its own, without
// an engine, since the answer depends on just its limits and the size passed in.
TEST(FittingTest, TargetAspectIsZeroOnlyWithinTheAcceptedRange) {
  zolvani::MainCameraController c;
  EXPECT_EQ(c.GetTargetAspect({1080, 1920}), (engine::Vec2{0, 0}));
  EXPECT_EQ(c.GetTargetAspect({1440, 3200}), (engine::Vec2{9, 16}));
  EXPECT_EQ(c.GetTargetAspect({1920, 1080}), (engine::Vec2{9, 16}));
  // Accept anything from 9:16 to 9:21 (portrait ratios compare height to width).
  c.minAspect = {9, 16};
  c.maxAspect = {9, 21};
  // Height over width decides. The limits are 16 / 9 = 1.78 and 21 / 9 = 2.33, so 2000 / 900 =
  // 2.22 is accepted as it is. 2200 / 900 = 2.44 is too tall and gets the 9:21 limit, while 1200 /
  // 900 = 1.33 is too wide and gets 9:16.
  EXPECT_EQ(c.GetTargetAspect({900, 2000}), (engine::Vec2{0, 0}));
  EXPECT_EQ(c.GetTargetAspect({900, 2200}), (engine::Vec2{9, 21}));
  EXPECT_EQ(c.GetTargetAspect({900, 1200}), (engine::Vec2{9, 16}));
  EXPECT_EQ(c.GetTargetAspect({0, 0}), (engine::Vec2{0, 0})) << "no screen yet: nothing to fit";
}

TEST(FittingTest, CameraStableAspectFitsAndSetsTheOrthographicSize) {
  struct Case {
    float w, h;
    engine::ViewportRect viewport;
    float size;
  };
  // A window wider than 9:16 raises the orthographic size by its aspect over 0.5625. For 3:4 that
  // is 0.75 / 0.5625 = 4 / 3, so 6.4 becomes about 8.533. A taller window leaves the size at 6.4
  // and changes just the viewport.
  const Case cases[] = {
      {1080, 1920, {0, 0, 1, 1}, 6.4f},
      {1440, 3200, {0, 0.1f, 1, 0.8f}, 6.4f},
      {1536, 2048, {0.125f, 0, 0.75f, 1}, 6.4f * (0.75f / 0.5625f)},
      {720, 1280, {0, 0, 1, 1}, 6.4f},
  };
  for (const Case& c : cases) {
    CameraRig rig(c.w, c.h);
    auto& stable = rig.game.Engine().AddComponent<zolvani::CameraStableAspect>(*rig.object);
    const std::string what = SizeText(c.w, c.h);
    // No frame has been stepped yet, so the camera must be found and fitted while the component is
    // being added. Otherwise the first frame would be drawn unfitted.
    EXPECT_EQ(stable.refCamera, rig.camera);
    ExpectViewport(rig.camera->viewport, c.viewport, what);
    EXPECT_NEAR(rig.camera->orthographicSize, c.size, 1e-4) << what;
    // The component remembers the size it last fitted, in whole pixels.
    EXPECT_EQ(stable.m_width, static_cast<int>(c.w));
    EXPECT_EQ(stable.m_height, static_cast<int>(c.h));
  }
  EXPECT_NEAR(6.4f * (0.75f / 0.5625f), 8.533f, 1e-3);
}

TEST(FittingTest, CameraStableAspectRefitsTheFrameAfterTheWindowChanges) {
  CameraRig rig(1080, 1920);
  rig.game.Engine().AddComponent<zolvani::CameraStableAspect>(*rig.object);
  rig.game.Step(1);
  ExpectViewport(rig.camera->viewport, {0, 0, 1, 1}, "9:16");
  rig.game.Device().screenSize = {1536, 2048};  // the player widens the window
  // Nothing tells the component about the new size; it has to notice the change by itself during
  // this frame.
  rig.game.Step(1);
  ExpectViewport(rig.camera->viewport, {0.125f, 0, 0.75f, 1}, "widened");
  rig.game.Device().screenSize = {1440, 3200};
  rig.game.Step(1);
  ExpectViewport(rig.camera->viewport, {0, 0.1f, 1, 0.8f}, "made tall");
  rig.game.Device().screenSize = {0, 0};  // minimised: keep the last fitting
  // A 0x0 screen has no aspect ratio to work with, so the viewport from 1440x3200 must survive
  // this frame unchanged.
  rig.game.Step(1);
  ExpectViewport(rig.camera->viewport, {0, 0.1f, 1, 0.8f}, "minimised");
}

TEST(FittingTest, RectScalerKeepsTheReferenceWidthOrHeightInViewportPixels) {
  struct Case {
    float w, h;
    float match;
    engine::ViewportRect viewport;
    float scale, sizeW, sizeH;
  };
  // The scale is viewport pixels over reference pixels, and the rectangle's size is viewport
  // pixels over the scale. In the second row 0.75 * 1536 = 1152, 1152 / 720 = 1.6 and 2048 / 1.6 =
  // 1280. A weight between 0 and 1 blends the two ratios by their logarithms: at 0.5 the ratios
  // 2.1333 and 1.6 give sqrt(2.1333 * 1.6) = 1.8475, not their plain average of 1.8667.
  const Case cases[] = {
      {1080, 1920, 0, {0, 0, 1, 1}, 1.5f, 720, 1280},           // full viewport, width matched
      {1536, 2048, 0, {0.125f, 0, 0.75f, 1}, 1.6f, 720, 1280},  // the fitted 9:16 box of a 3:4 screen
      {1536, 2048, 1, {0, 0, 1, 1}, 1.6f, 960, 1280},           // full 3:4 viewport, height matched
      {1536, 2048, 0.5f, {0, 0, 1, 1}, 1.8475209f, 831.3844f, 1108.5125f},
      {1440, 3200, 0, {0, 0.1f, 1, 0.8f}, 2, 720, 1280},
      {1440, 3200, 7, {0, 0, 1, 1}, 2.5f, 576, 1280},  // the weight is clamped to 1
  };
  for (const Case& c : cases) {
    CameraRig rig(c.w, c.h);
    // This rig has no fitting component, so the viewport is written by hand and stays as the row
    // gives it.
    rig.camera->viewport = c.viewport;
    engine::Object& canvas = rig.game.Engine().CreateObject("Canvas");
    canvas.MakeUi(engine::RectTransform{engine::Anchor::CENTER, {720, 1280}});
    auto& s = rig.game.Engine().AddComponent<zolvani::RectScalerWithViewport>(canvas);
    s.matchWidthOrHeight = c.match;
    // The weight was set after the component was added, so the rectangle is worked out again with
    // it before the checks.
    s.UpdateRect();
    const std::string what = SizeText(c.w, c.h) + " weight " + std::to_string(c.match);
    EXPECT_NEAR(canvas.LocalScale().x, c.scale, 1e-4) << what;
    EXPECT_NEAR(canvas.LocalScale().y, c.scale, 1e-4) << what;
    EXPECT_NEAR(canvas.Rect().size.x, c.sizeW, 1e-2) << what;
    EXPECT_NEAR(canvas.Rect().size.y, c.sizeH, 1e-2) << what;
  }
}

TEST(FittingTest, RectScalerRefitsOnChangeAndLeavesTheRectAloneWithoutAViewport) {
  CameraRig rig(1080, 1920);
  engine::Object& canvas = rig.game.Engine().CreateObject("Canvas");
  canvas.MakeUi(engine::RectTransform{engine::Anchor::CENTER, {720, 1280}});
  auto& s = rig.game.Engine().AddComponent<zolvani::RectScalerWithViewport>(canvas);
  rig.game.Step(1);
  EXPECT_FLOAT_EQ(canvas.LocalScale().x, 1.5f);
  // Weight and viewport change together and one frame must take in both. The viewport is now 0.8 *
  // 1920 = 1536 pixels high, and with the height matched the scale is 1536 / 1280 = 1.2.
  s.matchWidthOrHeight = 1;
  rig.camera->viewport = {0, 0.1f, 1, 0.8f};
  rig.game.Step(1);
  EXPECT_FLOAT_EQ(s.m_matchWidthOrHeight, 1);
  EXPECT_NEAR(canvas.LocalScale().x, 1536.0f / 1280.0f, 1e-4);

  // A reference of zero, or a viewport of no pixels, leaves the rectangle as it was.
  s.referenceResolution = {0, 1280};
  // The scale is set to 1, which none of the earlier fittings gave, so any write by the following
  // calls would show.
  canvas.SetLocalScale({1, 1, 1});
  s.UpdateRect();
  EXPECT_FLOAT_EQ(canvas.LocalScale().x, 1);
  s.referenceResolution = {720, 1280};
  rig.camera->viewport = {0, 0, 0, 1};
  s.UpdateRect();
  EXPECT_FLOAT_EQ(canvas.LocalScale().x, 1);
  // No camera at all: nothing to scale to.
  rig.game.Engine().Destroy(*rig.object);
  // The scaler's own frame and a direct call both have to cope with the missing camera, and the
  // one check after them covers both.
  rig.game.Step(1);
  s.UpdateRect();
  EXPECT_FLOAT_EQ(canvas.LocalScale().x, 1);
}

// Every screen draws its design area into its camera's viewport: bands, never a stretch.
TEST(FittingTest, EveryScreenKeepsNineBySixteenInAnyWindow) {
  struct Case {
    int w, h;
    float x, y, width, height;  // where the design area lands, window pixels
  };
  // The free space is halved on both sides. For 1440x3200 the area is 1440 * 16 / 9 = 2560 high,
  // leaving 640, so y is 320. For 1920x1080 it is 1080 * 9 / 16 = 607.5 wide, leaving 1312.5, so x
  // is 656.25.
  const Case cases[] = {
      {1080, 1920, 0, 0, 1080, 1920},
      {1440, 3200, 0, 320, 1440, 2560},
      {1536, 2048, 192, 0, 1152, 2048},
      {1920, 1080, 656.25f, 0, 607.5f, 1080},
  };
  std::vector<std::string> scenes;
  // The scenes are read from the assets directory, so a newly added scene file is checked without
  // changing this test.
  for (auto& entry : std::filesystem::directory_iterator(std::string(ZOLVANI_ASSETS_DIR) + "/scenes"))
    if (entry.path().extension() == ".json") scenes.push_back(entry.path().stem().string());
  // With an empty list the loops below would check nothing and the test would still pass.
  ASSERT_GE(scenes.size(), 8u);
  for (const std::string& scene : scenes) {
    for (const Case& c : cases) {
      // Each window gets a new harness, with its size set before the scene loads, so that the
      // scene starts up with that size and not with the one of the case before.
      GameHarness game;
      game.Device().screenSize = {static_cast<float>(c.w), static_cast<float>(c.h)};
      ASSERT_TRUE(game.LoadScene(scene)) << game.Engine().LastError();
      game.Step(1);
      ASSERT_NE(engine::Camera::Main(), nullptr) << scene;
      // The camera refits whenever the window changes shape.
      ASSERT_NE(engine::Camera::Main()->GetObject().GetComponent<zolvani::CameraStableAspect>(), nullptr)
          << scene;
      platform::Viewport v = platform::Viewport::ForScene(c.w, c.h);
      const std::string what = scene + " " + std::to_string(c.w) + "x" + std::to_string(c.h);
      EXPECT_NEAR(v.X(), c.x, 0.5) << what;
      EXPECT_NEAR(v.Y(), c.y, 0.5) << what;
      EXPECT_NEAR(v.Width(), c.width, 0.5) << what;
      EXPECT_NEAR(v.Height(), c.height, 0.5) << what;
      EXPECT_NEAR(v.Width() / v.Height(), 9.0f / 16.0f, 1e-3) << what;
      // Its start capped the rendering resolution to the design size, in the window's shape.
      const float cap = std::max(c.w / 720.0f, c.h / 1280.0f);
      EXPECT_EQ(game.Device().resolution, (engine::Vec2{std::ceil(c.w / cap), std::ceil(c.h / cap)})) << what;
    }
  }
}

// Counts the notices that a background piece has wrapped. It has to sit on the same object as the
// ScrollObject, whose notices it receives.
class Counter : public engine::Component {
 public:
  const char* TypeName() const override { return "Counter"; }
  void OnNotify(const std::string& message) override {
    if (message == zolvani::ScrollObject::SCROLL_END) ++ends;
  }
  int ends = 0;
};

TEST(FittingTest, BackgroundPieceWrapsCarryingItsOvershoot) {
  GameHarness game;
  // The settings are one shared object, so the speed and both ends are set here, before the piece
  // is made, and do not depend on what an earlier test left.
  auto& settings = zolvani::SettingsData::Entity();
  settings.background_speed = 0.5f;
  settings.background_startPosition = 7.2f;
  settings.background_endPosition = -7.2f;
  engine::Object& piece = game.Engine().CreateObject("Cloud");
  auto& counter = game.Engine().AddComponent<Counter>(piece);
  game.Engine().AddComponent<zolvani::ScrollObject>(piece);
  const float dt = 0.2f;                  // one move is 0.1 units
  piece.SetWorldPosition({-7.2f, 3, 1});  // the move takes it to end - 0.1
  // The move takes the piece from -7.2 to -7.3, which is 0.1 past the end. It reappears at 7.2 -
  // 0.1 = 7.1. Dropping that 0.1 would open a gap between neighbouring pieces that wrap at
  // different frames.
  game.Step(1, dt);
  EXPECT_NEAR(piece.WorldPosition().x, 7.2f - 0.1f, 1e-4);
  EXPECT_FLOAT_EQ(piece.WorldPosition().y, 3);
  EXPECT_FLOAT_EQ(piece.WorldPosition().z, 1);
  EXPECT_EQ(counter.ends, 1);
  game.Step(1, dt);  // an ordinary move leftwards
  EXPECT_NEAR(piece.WorldPosition().x, 7.0f, 1e-4);
  EXPECT_EQ(counter.ends, 1);
  piece.SetWorldPosition({-7.1f, 3, 1});  // landing exactly on the end wraps too
  game.Step(1, dt);
  EXPECT_NEAR(piece.WorldPosition().x, 7.2f, 1e-4);
  EXPECT_EQ(counter.ends, 2);
}

TEST(FittingTest, BackgroundPiecesOfOurScreensDriftAndStayOnTheirStrip) {
  GameHarness game;
  ASSERT_TRUE(game.LoadScene("Record"));
  game.Step(1);
  const float a0 = game.WorldPosition("CloudStripA").x, b0 = game.WorldPosition("CloudStripB").x;
  EXPECT_NEAR(b0 - a0, 7.2f, 0.05f);
  game.StepSeconds(60);  // long enough for both to wrap
  const float a = game.WorldPosition("CloudStripA").x, b = game.WorldPosition("CloudStripB").x;
  EXPECT_LT(a, a0 + 7.3f);
  // One half may have wrapped when the other has not, so either can be in front; the distance
  // between them is what must hold.
  EXPECT_NEAR(std::fabs(b - a), 7.2f, 0.05f) << "the two halves stay joined";
}

TEST(FittingTest, TappedFiguresPlayTheirOwnSurprise) {
  GameHarness game;
  ASSERT_TRUE(game.LoadScene("Record"));
  game.Step(1);
  auto* penguin = game.Find("Penguin")->GetComponent<engine::Animator>();
  auto* ice = game.Find("IceKun")->GetComponent<engine::Animator>();
  ASSERT_TRUE(game.Tap("IceKun"));
  // Both figures answer to the same trigger name, so the counts of both are checked to see that
  // the tap reached just one.
  EXPECT_EQ(ice->TriggerCount("Surprise"), 1);
  EXPECT_EQ(penguin->TriggerCount("Surprise"), 0);
  ASSERT_TRUE(game.Tap("Penguin"));
  EXPECT_EQ(penguin->Playing(), "Surprise");
  game.StepSeconds(2);
  EXPECT_EQ(penguin->Playing(), "") << "back to idle";

  // With two penguins, a tap surprises the one tapped, not the first of its kind.
  engine::Object& other = game.Engine().CreateObject("OtherPenguin");
  other.MakeUi(engine::RectTransform{engine::Anchor::CENTER, {100, 100}});
  auto& otherAnimator = game.Engine().AddComponent<engine::Animator>(other);
  // An empty clip is enough, since this penguin is judged by its trigger count and not by what it
  // shows.
  otherAnimator.clips["Surprise"] = engine::Animator::Clip{};
  game.Engine().AddComponent<zolvani::PenguinController>(other);
  engine::HandlerCall tap;
  // The handler is given by name, and both penguins have a controller of that name. The one to
  // react therefore has to be found from the tapped object.
  tap.handler = "PenguinController.Onclick";
  game.Engine().AddComponent<engine::Button>(other).onClick = {tap};
  game.Step(1);
  ASSERT_TRUE(game.Tap("OtherPenguin"));
  EXPECT_EQ(otherAnimator.TriggerCount("Surprise"), 1);
  // The first penguin's count is still 1 from its own tap above.
  EXPECT_EQ(penguin->TriggerCount("Surprise"), 1);

  // Another scene takes the place of Record, so the penguin is looked up again below instead of
  // using the earlier pointers.
  ASSERT_TRUE(game.LoadScene("Title"));
  game.Step(1);
  ASSERT_TRUE(game.Tap("Penguin"));
  EXPECT_EQ(game.Find("Penguin")->GetComponent<engine::Animator>()->Playing(), "Surprise")
      << "on the title too";
  EXPECT_EQ(game.SceneName(), "Title") << "a tap on the mascot leads nowhere";

  ASSERT_TRUE(game.LoadScene("Settings"));
  game.Step(1);
  ASSERT_TRUE(game.Tap("StarKun"));  // the star has no reaction, and no trouble either
  EXPECT_EQ(game.Device().errors, std::vector<std::string>{});
}

}  // namespace

namespace {

// A scene file's bad fitting or record values are refused, naming what is wrong, before anything runs.
TEST(FittingTest, BadPropertiesAreRefusedWithTheirReason) {
  zolvani::testing::GameHarness game;
  struct Case {
    const char* type;
    const char* props;
    const char* reason;
  };
  // Wrong kinds and wrong ranges are both tried: "wide" is not a pair of numbers, while [9, 0] is
  // a pair but breaks the rule that both be above 0. The expected reason quotes the property or
  // the path that was not found, so a scene's author can find the place.
  const Case cases[] = {
      {"MainCameraController", R"({"maxAspect": "wide"})", "\"maxAspect\" must be two numbers"},
      {"MainCameraController", R"({"minAspect": [9, 0]})", "\"minAspect\" must be two numbers above 0"},
      {"MainCameraController", R"({"maxWidth": -720})", "\"maxWidth\" must be a number above 0"},
      {"CameraStableAspect", R"({"width": 720.5})", "\"width\" must be a whole number"},
      {"CameraStableAspect", R"({"pixelPerUnit": 0})", "\"pixelPerUnit\" must be a number above 0"},
      {"Camera", R"({"orthographicSize": 0})", "\"orthographicSize\" must be a number above 0"},
      {"RectScalerWithViewport", R"({"referenceResolution": [720]})",
       "\"referenceResolution\" must be two numbers"},
      {"RecordManager", R"({"dailyElementTemplate": "Prefabs/NoSuchRow"})",
       "\"Prefabs/NoSuchRow\" not found"},
      {"DailyBarChart", R"({"list": 3})", "\"list\" must be a text"},
  };
  for (const Case& c : cases) {
    try {
      // The component is created straight from its properties, without a scene. Coming back from
      // this call at all is the failure; a refusal arrives as an exception.
      game.Engine().GetRegistry().Create(c.type, nlohmann::json::parse(c.props));
      ADD_FAILURE() << c.type << " " << c.props << " was taken";
    } catch (const std::exception& e) {
      // The reason is looked for inside the message, so the wording around it can change freely.
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
    }
  }
}

}  // namespace
