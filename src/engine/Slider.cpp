#include "engine/Slider.h"

#include "engine/Object.h"

namespace engine {

void Slider::SetValue(float v) {
  float old = value;
  SetValueWithoutNotify(v);
  if (value == old) return;
  RunCalls(onValueChanged, GetObject(), value);
  if (onValueChangedListener) onValueChangedListener(value);
}

}  // namespace engine
