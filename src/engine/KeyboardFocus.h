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
//
// A focus group (Object::FocusGroup, "focusGroup" in a scene file) makes the stops below it one stop:
// Tab, Shift+Tab and the arrows that walk the stops enter it on its chosen member and leave it for the
// stop after or before it; while the focus is inside, ← and → move to the neighbouring member and
// press it, as a tap would (the record's chart goes from day to day). The chosen member is the one
// last focused, or the one a screen names with Choose (the day the chart shows), or else the first.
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
  // Makes a group member its group's chosen one; a focus inside that group goes to it.
  void Choose(Object* member);
  // ← (-1) or → (+1) while the focus is inside a group: the neighbouring member takes the focus and is
  // pressed (none past the ends). False, and nothing done, when the focus is in no group.
  bool Step(int direction);

  // The focus group the object lies below, if any.
  static Object* GroupOf(const Object& object);

  // Whether the object covers the screen in the sense above.
  static bool CoversScreen(const Object& object);

 private:
  struct Covered {
    Handle cover;
    Handle before;  // the focus the panel took when it opened
  };
  struct Choice {
    Handle group;
    Handle member;
  };
  void Focus(Object* object);
  static bool TakesFocus(const Object& object);
  // The stops one by one for Tab: each group stands once, at its first member, as its chosen one.
  std::vector<Object*> TabStops(const std::vector<Object*>& stops) const;

  const Engine& engine;
  Handle focused;
  std::vector<Covered> covers;  // bottom first, as drawn
  std::vector<Choice> chosen;   // one per group that has had a member chosen
};

}  // namespace engine
