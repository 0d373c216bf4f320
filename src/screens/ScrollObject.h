#pragma once
#include "engine/Component.h"

namespace zolvani {

// A background piece that drifts left at the settings entity's background speed and, once past the
// end position, jumps back to the start position (keeping what it overshot), then tells the
// object's other components "OnScrollEnd". Two pieces a width apart make an endless strip.
class ScrollObject : public engine::Component {
 public:
  static constexpr const char* SCROLL_END = "OnScrollEnd";
  const char* TypeName() const override { return "ScrollObject"; }
  void Update() override;

 private:
  void ScrollEnd();
};

}  // namespace zolvani
