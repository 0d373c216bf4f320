#pragma once
#include "play/AnswerButton.h"

namespace zolvani {

// An answer button of the rhythm stage or practice mode: a press counts while the scene's manager
// plays.
class OptionController : public AnswerButton {
 public:
  static constexpr const char* MANAGER_OBJECT = "GameManager";
  OptionController() : AnswerButton(MANAGER_OBJECT) {}
  const char* TypeName() const override { return "OptionController"; }

 protected:
  bool Accepts(const AbstractGameManager& manager) const override {
    return manager.GetGameStatus() == AbstractGameManager::GAME_STATUS::PLAY;
  }
};

}  // namespace zolvani
