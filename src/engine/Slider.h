#pragma once
#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/HandlerCall.h"

namespace engine {

class Slider : public Component {
 public:
  const char* TypeName() const override { return "Slider"; }
  float Value() const { return value; }
  // Sets the value (clamped to 0..1) and, when it changed, calls the handlers.
  void SetValue(float v);
  void SetValueWithoutNotify(float v) { value = v < 0 ? 0 : (v > 1 ? 1 : v); }
  std::vector<HandlerCall> onValueChanged;
  std::function<void(float)> onValueChangedListener;
  bool dragging = false;

 private:
  float value = 0;
};

}  // namespace engine
