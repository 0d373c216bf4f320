#pragma once
#include "engine/Component.h"

namespace zolvani {

class MusicSelectManager;

// Sits on music select's list: opens it on the last chosen piece, hands the first look at it to the
// manager, and turns the list a panel on or back for the arrow buttons, the wheel and the keys.
class MusicSelectScrollMapController : public engine::Component {
 public:
  const char* TypeName() const override { return "MusicSelectScrollMapController"; }
  void Start() override;

  void OnNextPanel();
  void OnPreviousPanel();

  MusicSelectManager* manager = nullptr;

 private:
  void Turn(int by);
};

}  // namespace zolvani
