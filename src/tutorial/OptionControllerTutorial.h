#pragma once
#include "play/AnswerButton.h"
#include "tutorial/TutorialManager.h"

namespace zolvani {

// An answer button of the tutorial: every press goes to the manager, which alone decides whether
// the script is waiting for an answer.
class OptionControllerTutorial : public AnswerButton {
 public:
  OptionControllerTutorial() : AnswerButton(TutorialManager::OBJECT_NAME) {}
  const char* TypeName() const override { return "OptionControllerTutorial"; }
};

}  // namespace zolvani
