#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/SceneContract.h"
#include "managers/AbstractGameManager.h"

namespace zolvani {

// An answer button of any play mode: a press hands the button's label and the button to the scene's
// manager, found by its object's name, when the manager takes answers.
class AnswerButton : public engine::Component {
 public:
  void Awake() override;
  void OnClick();

 protected:
  explicit AnswerButton(const std::string& managerObject) : manager(this, managerObject) {}
  // Whether a press counts now; the stage's buttons count only while it plays.
  virtual bool Accepts(const AbstractGameManager&) const { return true; }

 private:
  engine::Need<AbstractGameManager> manager;
};

}  // namespace zolvani
