#include <SDL.h>
#include <gtest/gtest.h>

#include "GameHarness.h"
#include "engine/Engine.h"
#include "engine/Widgets.h"
#include "platform/SdlInput.h"
#include "platform/Viewport.h"

using namespace engine;
using platform::SdlInput;
using platform::Viewport;
using zolvani::testing::GameHarness;
using Type = InputEvent::Type;

namespace {

SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.which = which;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event Key(SDL_Keycode key, bool repeat = false, Uint16 mod = 0) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  e.key.keysym.mod = mod;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

SDL_Event Window(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

SDL_Event Pad(Uint8 button) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERBUTTONDOWN;
  e.cbutton.button = button;
  return e;
}

SDL_Event Stick(Uint8 axis, Sint16 value) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.axis = axis;
  e.caxis.value = value;
  return e;
}

GameHarness::Options Bare() {
  GameHarness::Options o;
  o.registerGame = false;
  return o;
}

struct Buttons {
  explicit Buttons(GameHarness& game) : game(game) {}
  Button& Add(const std::string& name, Vec2 pos, Vec2 size, Object* parent = nullptr) {
    Object& o = game.Engine().CreateObject(name, parent);
    o.MakeUi({Anchor::CENTER, size});
    o.SetLocalPosition({pos.x, pos.y, 0});
    game.Engine().AddComponent<Image>(o);
    auto& b = game.Engine().AddComponent<Button>(o);
    b.onClickListener = [this, name] { clicks.push_back(name); };
    return b;
  }
  GameHarness& game;
  std::vector<std::string> clicks;
};

// Feeds SDL events through the translation into the engine and runs a frame.
void Feed(GameHarness& game, SdlInput& input, const Viewport& view, std::initializer_list<SDL_Event> events) {
  std::vector<InputEvent> out;
  for (const SDL_Event& e : events) input.Translate(e, view, out);
  for (auto& e : out) game.Engine().PushInput(e);
  game.Step();
}

TEST(InputTest, ClicksGoThroughTheLetterboxToTheTopmostButton) {
  GameHarness game(Bare());
  Buttons buttons(game);
  Button& back = buttons.Add("Back", {0, 0}, {300, 100});
  buttons.Add("Front", {50, 0}, {100, 100}, &back.GetObject());
  buttons.Add("Later", {-100, 0}, {60, 60});  // drawn after Back, so above it
  game.Step();

  Viewport view = Viewport::Fit(1536, 2048);  // scale 1.6, bands of 192 px at the sides
  SdlInput input;
  auto click = [&](Vec2 design) {
    Vec2 p = view.ToWindow(design);
    int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
    Feed(game, input, view, {Mouse(SDL_MOUSEBUTTONDOWN, x, y), Mouse(SDL_MOUSEBUTTONUP, x, y)});
  };
  click({60, 0});
  click({-140, 40});
  click({-100, 0});
  EXPECT_EQ(buttons.clicks, (std::vector<std::string>{"Front", "Back", "Later"}));

  // A press in a band, or one dragged off its button, clicks nothing.
  buttons.clicks.clear();
  Feed(game, input, view, {Mouse(SDL_MOUSEBUTTONDOWN, 100, 1024), Mouse(SDL_MOUSEBUTTONUP, 100, 1024)});
  Vec2 on = view.ToWindow(Vec2{-140, 40}), off = view.ToWindow(Vec2{0, 300});
  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.x = static_cast<int>(off.x);
  move.motion.y = static_cast<int>(off.y);
  Feed(game, input, view, {Mouse(SDL_MOUSEBUTTONDOWN, static_cast<int>(on.x), static_cast<int>(on.y))});
  EXPECT_TRUE(back.pressed) << "held down: drawn pressed";
  Feed(game, input, view, {move, Mouse(SDL_MOUSEBUTTONUP, static_cast<int>(off.x), static_cast<int>(off.y))});
  EXPECT_FALSE(back.pressed);
  EXPECT_TRUE(buttons.clicks.empty());
}

TEST(InputTest, OneTouchAtATimeUnlessMultiTouchIsOn) {
  Viewport view = Viewport::Fit(720, 1280);
  for (bool multi : {false, true}) {
    SdlInput input;
    input.SetMultiTouch(multi);
    std::vector<InputEvent> out;
    for (const SDL_Event& e :
         {Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f), Finger(SDL_FINGERDOWN, 8, 0.25f, 0.25f),
          Mouse(SDL_MOUSEBUTTONDOWN, 360, 640, SDL_TOUCH_MOUSEID),  // made up from the touch
          Finger(SDL_FINGERUP, 8, 0.25f, 0.25f), Finger(SDL_FINGERUP, 7, 0.5f, 0.5f)})
      input.Translate(e, view, out);
    std::vector<Type> types;
    for (auto& e : out) types.push_back(e.type);
    if (!multi) {
      EXPECT_EQ(types, (std::vector<Type>{Type::POINTER_DOWN, Type::POINTER_UP}));
      EXPECT_NEAR(out[0].position.x, 0, 1e-3);
      EXPECT_NEAR(out[0].position.y, 0, 1e-3);
    } else {
      EXPECT_EQ(types.size(), 4u);
      // The second finger's position: a quarter of the way in, in design pixels.
      EXPECT_NEAR(out[1].position.x, -180, 1e-3);
      EXPECT_NEAR(out[1].position.y, 320, 1e-3);
      EXPECT_NE(out[0].pointer, out[1].pointer);
    }
  }
}

TEST(InputTest, KeysMoveTheFocusAndPressTheFocusedButton) {
  struct Name {
    SDL_Keycode key;
    const char* name;
  };
  for (Name n : {Name{SDLK_LEFT, "Left"}, Name{SDLK_RETURN, "Return"}, Name{SDLK_KP_ENTER, "Return"},
                 Name{SDLK_SPACE, "Space"}, Name{SDLK_ESCAPE, "Escape"}, Name{SDLK_AC_BACK, "Escape"},
                 Name{SDLK_f, "F"}, Name{SDLK_7, "7"}, Name{SDLK_F11, "F11"}, Name{SDLK_F5, ""}})
    EXPECT_EQ(SdlInput::KeyName(n.key), n.name);

  GameHarness game(Bare());
  Buttons buttons(game);
  Button& a = buttons.Add("A", {0, 200}, {200, 80});
  Button& b = buttons.Add("B", {0, 0}, {200, 80});
  Button& c = buttons.Add("C", {0, -200}, {200, 80});
  c.keys = {"F"};
  game.Step();
  Viewport view = Viewport::Fit(720, 1280);
  SdlInput input;

  Feed(game, input, view, {Key(SDLK_TAB)});
  EXPECT_TRUE(a.focused);
  Feed(game, input, view, {Key(SDLK_TAB, true)});  // held Tab repeats
  EXPECT_TRUE(b.focused);
  EXPECT_FALSE(a.focused);
  Feed(game, input, view, {Key(SDLK_TAB, false, KMOD_LSHIFT)});
  EXPECT_TRUE(a.focused);
  Feed(game, input, view, {Key(SDLK_DOWN)});
  EXPECT_TRUE(b.focused);
  Feed(game, input, view, {Key(SDLK_RETURN)});
  Feed(game, input, view, {Key(SDLK_f), Key(SDLK_f, true)});  // a held answer key answers once
  EXPECT_EQ(buttons.clicks, (std::vector<std::string>{"B", "C"}));
}

TEST(InputTest, AGamePadMovesTheFocusPressesAndGoesBack) {
  GameHarness game(Bare());
  Buttons buttons(game);
  Button& a = buttons.Add("A", {0, 200}, {200, 80});
  Button& b = buttons.Add("B", {0, 0}, {200, 80});
  Button& back = buttons.Add("Back", {0, -200}, {200, 80});
  back.keys = {"Escape"};
  Button& left = buttons.Add("Left", {-200, -400}, {100, 80});
  left.keys = {"F"};
  Button& right = buttons.Add("Right", {200, -400}, {100, 80});
  right.keys = {"J"};
  game.Step();
  Viewport view = Viewport::Fit(720, 1280);
  SdlInput input;

  Feed(game, input, view, {Pad(SDL_CONTROLLER_BUTTON_DPAD_DOWN)});
  EXPECT_TRUE(a.focused);
  // The stick steps once per push; resting near the edge, or coming back only part way, does not repeat.
  Feed(game, input, view,
       {Stick(SDL_CONTROLLER_AXIS_LEFTY, 30000), Stick(SDL_CONTROLLER_AXIS_LEFTY, 20000),
        Stick(SDL_CONTROLLER_AXIS_LEFTY, 12000), Stick(SDL_CONTROLLER_AXIS_LEFTY, 17000)});
  EXPECT_TRUE(b.focused);
  Feed(game, input, view, {Stick(SDL_CONTROLLER_AXIS_LEFTY, 0), Stick(SDL_CONTROLLER_AXIS_LEFTY, -30000)});
  EXPECT_TRUE(a.focused);
  Feed(game, input, view, {Pad(SDL_CONTROLLER_BUTTON_A)});
  Feed(game, input, view, {Pad(SDL_CONTROLLER_BUTTON_B)});
  Feed(game, input, view,
       {Pad(SDL_CONTROLLER_BUTTON_LEFTSHOULDER), Pad(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER),
        Pad(SDL_CONTROLLER_BUTTON_X), Pad(SDL_CONTROLLER_BUTTON_GUIDE)});
  EXPECT_EQ(buttons.clicks, (std::vector<std::string>{"A", "Back", "Left", "Right", "Left"}));

  // A scene that binds a pad button itself gets it instead of the keyboard meaning.
  buttons.clicks.clear();
  right.keys = {"J", "PadB"};
  Feed(game, input, view, {Pad(SDL_CONTROLLER_BUTTON_B)});
  EXPECT_EQ(buttons.clicks, (std::vector<std::string>{"Right"}));
}

TEST(InputTest, FocusLossAndMinimisingPauseTheAppOnce) {
  Viewport view = Viewport::Fit(720, 1280);
  SdlInput input;
  std::vector<InputEvent> out;
  for (Uint8 w : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED,
                  SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_MOVED})
    input.Translate(Window(w), view, out);
  ASSERT_EQ(out.size(), 2u) << "paused while either lasts, resumed when both are over";
  EXPECT_EQ(out[0].type, Type::APP_PAUSE);
  EXPECT_EQ(out[1].type, Type::APP_RESUME);

  GameHarness game(Bare());
  Feed(game, input, view, {Window(SDL_WINDOWEVENT_FOCUS_LOST)});
  EXPECT_TRUE(game.Engine().AppPaused());
  Feed(game, input, view, {Window(SDL_WINDOWEVENT_FOCUS_GAINED)});
  EXPECT_FALSE(game.Engine().AppPaused());
}

}  // namespace
