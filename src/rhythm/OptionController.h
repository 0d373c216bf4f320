#pragma once
#include "engine/Component.h"
#include "engine/SceneContract.h"
#include "managers/AbstractGameManager.h"

namespace zolvani {

// An answer button of the rhythm stage or practice mode: a press hands the button's label to the
// scene's manager while it plays.
class OptionController : public engine::Component {
 public:
  const char* TypeName() const override { return "OptionController"; }
  void Awake() override;
  void OnClick();

 private:
  engine::Need<AbstractGameManager> manager{this, "GameManager"};
};

}  // namespace zolvani
