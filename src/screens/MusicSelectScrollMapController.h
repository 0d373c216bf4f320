#pragma once
#include "engine/Component.h"
#include "engine/SceneContract.h"
#include "screens/MusicSelectManager.h"

namespace zolvani {

// Sits on music select's list: opens it on the last chosen piece, hands the first look at it to the
// manager, and turns the list a panel on or back for the arrow buttons, the wheel and the keys.
class MusicSelectScrollMapController : public engine::Component {
 public:
  const char* TypeName() const override { return "MusicSelectScrollMapController"; }
  void Start() override;

  void OnNextPanel();
  void OnPreviousPanel();

  engine::Need<MusicSelectManager> manager{this, MusicSelectManager::OBJECT_NAME};

 private:
  void Turn(int by);
};

}  // namespace zolvani
