#pragma once
#include <string>

#include "engine/Math.h"

namespace engine {

// Input as the engine sees it: positions in design pixels (origin at the centre, y up); keys by name
// ("Left", "Right", "Up", "Down", "Tab", "Return", "Space", "Escape", "F11", "A".."Z", "0".."9");
// a turn of the mouse wheel is a press of "WheelUp" or "WheelDown" (sideways: left is up).
struct InputEvent {
  enum class Type { POINTER_DOWN, POINTER_MOVE, POINTER_UP, KEY_DOWN, APP_PAUSE, APP_RESUME };
  InputEvent() = default;
  InputEvent(Type t, Vec2 p = {}) : type(t), position(p) {}
  static InputEvent KeyDown(std::string name, bool shift = false) {
    InputEvent e(Type::KEY_DOWN);
    e.key = std::move(name);
    e.shift = shift;
    return e;
  }
  Type type = Type::KEY_DOWN;
  Vec2 position{};
  int pointer = 0;  // 0 the mouse, 1.. touches
  std::string key;
  bool shift = false;
};

}  // namespace engine
