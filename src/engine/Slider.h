#pragma once
#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/HandlerCall.h"

namespace engine {

class Slider : public Component {
 public:
  // Where the bar and the knob go in a box (x, width, height, in any one unit): a round knob as tall
  // as the box (at most a quarter of its width) whose centre runs from one end of the drawn bar to
  // the other, so the bar's ends are the values 0 and 1. The drawing and the pointer both use it.
  struct Track {
    float left = 0;   // the bar's left end: value 0
    float width = 0;  // the bar's length: value 1 at left + width
    float knob = 0;   // the knob's diameter
  };
  static Track TrackIn(float x, float w, float h);
  // One press of an arrow key; the value moves on a grid of steps, so the ends are reached exactly.
  static constexpr float KEY_STEP = 0.1f;

  const char* TypeName() const override { return "Slider"; }
  float Value() const { return value; }
  // Sets the value (clamped to 0..1) and, when it changed, calls the handlers.
  void SetValue(float v);
  void SetValueWithoutNotify(float v) { value = v < 0 ? 0 : (v > 1 ? 1 : v); }
  // The value under a point across the slider (design pixels); beyond the bar's ends, 0 or 1.
  float ValueAt(float x) const;
  // The knob's centre across the slider for the current value (design pixels).
  float KnobX() const;
  // An arrow key: one step down (-1) or up (+1), onto the step grid.
  void Step(int direction);
  std::vector<HandlerCall> onValueChanged;
  std::function<void(float)> onValueChangedListener;
  bool dragging = false;
  bool interactable = true;
  bool focused = false;  // has the keyboard focus (drawn with a ring); arrows move it

 private:
  float value = 0;
};

}  // namespace engine
