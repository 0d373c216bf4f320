#pragma once
#include <string>
#include <vector>

#include "engine/Object.h"

namespace engine {

class Engine;
class Button;
class Slider;

// The keyboard focus, and what holds it inside a panel that covers the screen.
//
// A panel covers the screen when it takes the pointer over the whole design area: a dimmed backdrop,
// a tap-beside area, a window the size of the screen. While one is shown, a tap can reach only what is
// drawn over it, and so can the keyboard: Tab and the arrows move among the buttons and sliders drawn
// over the topmost such panel, and a key a button binds goes only to those (and to the panel itself).
// A panel opening takes the focus from what it covers; when it closes, the focus goes back where it
// was. Screens do nothing for this: any panel so made is picked up.
class KeyboardFocus {
 public:
  explicit KeyboardFocus(const Engine& engine) : engine(engine) {}

  // What the keyboard may reach now.
  struct Reach {
    std::vector<Object*> covers;  // the panels covering the screen, bottom first (the last on top)
    std::vector<Object*> stops;   // buttons and sliders that take the focus, in draw order
    std::vector<Button*> keyed;   // buttons that may take a bound key, in draw order
  };
  Reach Now() const;

  Object* Focused() const;
  Button* FocusedButton() const;
  Slider* FocusedSlider() const;
  // Focuses a button or slider (nullptr: none). One the keyboard cannot reach now is refused.
  bool Set(Object* object);
  // The next (+1) or previous (-1) stop, round and round; the first or last when none has focus.
  void Move(int direction);
  // Follows panels opening and closing: a new cover takes the focus from beneath it, a closed one
  // gives it back; a focus that can no longer be reached is dropped. Call before handling a key and
  // before drawing.
  void Track();
  // A scene change: nothing of the old scene keeps or gets back the focus.
  void Clear();

  // Whether the object covers the screen in the sense above.
  static bool CoversScreen(const Object& object);

 private:
  struct Covered {
    Handle cover;
    Handle before;  // the focus the panel took when it opened
  };
  void Focus(Object* object);
  static bool TakesFocus(const Object& object);

  const Engine& engine;
  Handle focused;
  std::vector<Covered> covers;  // bottom first, as drawn
};

}  // namespace engine
