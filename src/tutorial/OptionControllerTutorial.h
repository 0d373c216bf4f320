#pragma once
#include "engine/Component.h"

namespace zolvani {

class TutorialManager;

// An answer button of the tutorial: every press goes to the manager, which alone decides whether
// the script is waiting for an answer.
class OptionControllerTutorial : public engine::Component {
 public:
  const char* TypeName() const override { return "OptionControllerTutorial"; }
  void Awake() override;
  void OnClick();

  TutorialManager* manager = nullptr;
};

}  // namespace zolvani
