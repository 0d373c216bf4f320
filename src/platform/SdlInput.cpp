/*
 * Turns each SDL event into at most one engine event, appended to the caller's list. Pointer
 * positions pass through the viewport, while keys, controller buttons, the left stick and the
 * wheel all become KeyDown events with a name. State kept between calls (the held button, the
 * followed finger, the stick's position, the pause causes) decides which events are dropped, so
 * events must be passed in the order SDL delivers them.
 */
#include "platform/SdlInput.h"

#include <SDL.h>

#include <cstdlib>

namespace platform {

// Several keys may share one name, so the game sees the keypad's Enter as "Return" and a device's
// back key as "Escape".
std::string SdlInput::KeyName(int key) {
  switch (key) {
    case SDLK_LEFT:
      return "Left";
    case SDLK_RIGHT:
      return "Right";
    case SDLK_UP:
      return "Up";
    case SDLK_DOWN:
      return "Down";
    case SDLK_TAB:
      return "Tab";
    case SDLK_RETURN:
    case SDLK_RETURN2:
    case SDLK_KP_ENTER:
      return "Return";
    case SDLK_SPACE:
      return "Space";
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return "Escape";
    case SDLK_BACKSPACE:
      return "Backspace";
    case SDLK_F11:
      return "F11";
    default:
      break;
  }
  // SDL's letter codes are the lower-case ASCII ones, so SDLK_c gives 'A' + 2, "C", whether or not
  // shift is held.
  if (key >= SDLK_a && key <= SDLK_z) return std::string(1, static_cast<char>('A' + (key - SDLK_a)));
  if (key >= SDLK_0 && key <= SDLK_9) return std::string(1, static_cast<char>(key));
  // SDL numbers the keypad 1 to 9 and then 0, so the zero falls outside this range and has its own
  // test.
  if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return std::string(1, static_cast<char>('1' + (key - SDLK_KP_1)));
  if (key == SDLK_KP_0) return "0";
  return "";
}

std::string SdlInput::PadButtonName(int button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      return "PadA";
    case SDL_CONTROLLER_BUTTON_B:
      return "PadB";
    case SDL_CONTROLLER_BUTTON_X:
      return "PadX";
    case SDL_CONTROLLER_BUTTON_Y:
      return "PadY";
    case SDL_CONTROLLER_BUTTON_START:
      return "PadStart";
    case SDL_CONTROLLER_BUTTON_BACK:
      return "PadBack";
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return "PadL";
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return "PadR";
    // The d-pad is the arrow keys: it moves the focus, and answers in the stage as they do.
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return "Up";
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return "Down";
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return "Left";
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return "Right";
    default:
      return "";
  }
}

void SdlInput::StickAxis(int axis, int value, std::vector<engine::InputEvent>& out) {
  // Only the left stick steers; the right stick and the triggers end here.
  int index = axis == SDL_CONTROLLER_AXIS_LEFTX ? 0 : axis == SDL_CONTROLLER_AXIS_LEFTY ? 1 : -1;
  if (index < 0) return;
  // A push past the outer mark is one step; the stick must come back inside the inner mark before
  // it steps again, so a stick resting near the edge does not chatter.
  int& state = stick[index];
  // Between the two marks the old state is kept: 12000 after a push to 17000 still counts as
  // pushed, but 12000 from rest does not. A swing straight from 17000 to -17000 is a new step
  // without a stop at the centre.
  int now = value > STICK_PUSH ? 1 : value < -STICK_PUSH ? -1 : state;
  if (std::abs(value) < STICK_RELEASE) now = 0;
  if (now == state) return;
  state = now;
  // Coming back to the centre only readies the stick for its next step and sends nothing.
  if (now == 0) return;
  if (index == 0)
    out.push_back(engine::InputEvent::KeyDown(now > 0 ? "Right" : "Left"));
  else
    out.push_back(engine::InputEvent::KeyDown(now > 0 ? "Down" : "Up"));
}

void SdlInput::UpdatePause(std::vector<engine::InputEvent>& out) {
  // Focus and visibility are tracked apart because either can return first. Minimising a window
  // that has already lost focus sends no second APP_PAUSE, and APP_RESUME waits until neither
  // cause holds.
  bool now = focusLost || minimised;
  if (now == paused) return;
  paused = now;
  out.emplace_back(now ? engine::InputEvent::Type::APP_PAUSE : engine::InputEvent::Type::APP_RESUME);
  // A press held when the window went away would otherwise stay down.
  if (now) {
    // With these cleared, the later release of the mouse button or the followed finger finds no
    // matching press and is dropped, so no POINTER_UP follows the pause for it.
    mouseDown = false;
    hasFinger = false;
  }
}

void SdlInput::Translate(const SDL_Event& e, const Viewport& view, std::vector<engine::InputEvent>& out) {
  using Type = engine::InputEvent::Type;
  auto at = [&](float x, float y) { return view.ToDesign({x, y}); };
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      bool down = e.type == SDL_MOUSEBUTTONDOWN;
      // Only a change counts, so a release without its press, or a second press in a row, sends
      // nothing.
      if (down == mouseDown) break;
      mouseDown = down;
      engine::InputEvent ev(down ? Type::POINTER_DOWN : Type::POINTER_UP,
                            at(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      out.push_back(ev);
      break;
    }
    case SDL_MOUSEMOTION:
      // Movement matters only during a press; hovering makes no events.
      if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown) break;
      out.emplace_back(Type::POINTER_MOVE,
                       at(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Touch positions come as fractions of the window.
      engine::Vec2 p = at(e.tfinger.x * static_cast<float>(view.WindowWidth()),
                          e.tfinger.y * static_cast<float>(view.WindowHeight()));
      int64_t id = e.tfinger.fingerId;
      // The first finger down owns the pointer. Another finger's touch, movement and lift leave
      // the switch here, before an event is made. When the owner lifts, the flag is cleared but
      // its POINTER_UP still goes out below.
      if (!multiTouch) {
        if (e.type == SDL_FINGERDOWN) {
          if (hasFinger) break;
          hasFinger = true;
          finger = id;
        } else if (!hasFinger || id != finger) {
          break;
        } else if (e.type == SDL_FINGERUP) {
          hasFinger = false;
        }
      }
      engine::InputEvent ev(e.type == SDL_FINGERDOWN ? Type::POINTER_DOWN
                            : e.type == SDL_FINGERUP ? Type::POINTER_UP
                                                     : Type::POINTER_MOVE,
                            p);
      // With multi-touch the pointer number lies between 1 and 1000: finger id 2345 gives 345 + 1
      // = 346. The unsigned cast keeps a negative id from giving a negative remainder.
      ev.pointer = multiTouch ? static_cast<int>(static_cast<uint64_t>(id) % 1000) + 1 : 1;
      out.push_back(ev);
      break;
    }
    case SDL_MOUSEWHEEL: {
      // Vertical turning wins, and sideways turning is used only without it, negated, so a scroll
      // to the right reads as "WheelDown". A flipped wheel has its sign turned back. However far
      // the wheel turned, one event makes one step.
      int turn = e.wheel.y != 0 ? e.wheel.y : -e.wheel.x;
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) turn = -turn;
      if (turn != 0) out.push_back(engine::InputEvent::KeyDown(turn > 0 ? "WheelUp" : "WheelDown"));
      break;
    }
    case SDL_KEYDOWN: {
      std::string name = KeyName(e.key.keysym.sym);
      if (name.empty()) break;
      // Held keys repeat only for moving the focus; a held answer key is one answer.
      bool navigation = name == "Tab" || name == "Left" || name == "Right" || name == "Up" || name == "Down";
      if (e.key.repeat && !navigation) break;
      out.push_back(engine::InputEvent::KeyDown(name, (e.key.keysym.mod & KMOD_SHIFT) != 0));
      break;
    }
    case SDL_CONTROLLERBUTTONDOWN: {
      std::string name = PadButtonName(e.cbutton.button);
      if (!name.empty()) out.push_back(engine::InputEvent::KeyDown(name));
      break;
    }
    case SDL_CONTROLLERAXISMOTION:
      StickAxis(e.caxis.axis, e.caxis.value, out);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      // A stick held while its controller disappears never reports its return to the centre.
      // Without this reset, the next push the same way would match the old state and be ignored.
      stick[0] = stick[1] = 0;
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
          focusLost = true;
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          focusLost = false;
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          minimised = true;
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
          minimised = false;
          break;
        default:
          return;
      }
      UpdatePause(out);
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      // Going to the background shares the flag with minimising, so coming back resumes the app
      // only if focus is not lost as well.
      minimised = true;
      UpdatePause(out);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      minimised = false;
      UpdatePause(out);
      break;
    default:
      break;
  }
}

}  // namespace platform
