#include "engine/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/Object.h"

namespace engine {

Slider::Track Slider::TrackIn(float x, float w, float h) {
  Track t;
  t.knob = std::max(0.0f, std::min(h, w * 0.25f));
  t.left = x + t.knob * 0.5f;
  t.width = std::max(0.0f, w - t.knob);
  return t;
}

void Slider::SetValue(float v) {
  float old = value;
  SetValueWithoutNotify(v);
  if (value == old) return;
  RunCalls(onValueChanged, GetObject(), value);
  if (onValueChangedListener) onValueChangedListener(value);
}

float Slider::ValueAt(float x) const {
  const Rect r = GetObject().ScreenRect();
  const Track t = TrackIn(r.Left(), r.w, r.h);
  if (t.width <= 0) return x < t.left ? 0.0f : 1.0f;
  return std::clamp((x - t.left) / t.width, 0.0f, 1.0f);
}

float Slider::KnobX() const {
  const Rect r = GetObject().ScreenRect();
  const Track t = TrackIn(r.Left(), r.w, r.h);
  return t.left + t.width * value;
}

void Slider::Step(int direction) {
  // From between two steps (after a drag) the next step in that direction, not one further.
  const float at = value / KEY_STEP;
  const float steps = direction > 0 ? std::floor(at + 1e-3f) + 1 : std::ceil(at - 1e-3f) - 1;
  // 1 / KEY_STEP steps make the whole bar: the last one lands on 1 exactly, not on 0.99999.
  const float last = std::round(1.0f / KEY_STEP);
  const float onGrid = std::clamp(steps, 0.0f, last);
  SetValue(onGrid == last ? 1.0f : onGrid * KEY_STEP);
}

}  // namespace engine
