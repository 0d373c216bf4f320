#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/HandlerCall.h"

namespace engine {

class Button : public Component {
 public:
  const char* TypeName() const override { return "Button"; }
  std::vector<HandlerCall> onClick;
  std::vector<std::string> keys;  // keys that press this button, by name ("Left", "F", "Escape")
  bool interactable = true;
  bool pressed = false;  // held down under the pointer (drawn darker and smaller)
  bool focused = false;  // has the keyboard focus (drawn with a ring)
  // Programmatic press: runs the handlers, as a click would.
  void Click();
  // Optional code-side listener, run after the handlers.
  std::function<void()> onClickListener;
};

}  // namespace engine
