#pragma once
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Widgets.h"

namespace zolvani {

// A tap-able figure whose tap plays the "Surprise" animation of the animator on its object.
class SurpriseFigure : public engine::Component {
 public:
  static constexpr const char* SURPRISE = "Surprise";
  void Onclick() {
    if (auto* animator = GetObject().GetComponent<engine::Animator>()) animator->SetTrigger(SURPRISE);
  }
};

}  // namespace zolvani
