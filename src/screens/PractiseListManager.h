#pragma once
#include <vector>

#include "audio/SoundManager.h"
#include "engine/Object.h"
#include "engine/SceneContract.h"
#include "engine/Widgets.h"
#include "managers/AbstractManager.h"
#include "play/MissBook.h"
#include "play/MissListPanel.h"

namespace zolvani {

// The record screen's words to practise: the most-missed questions of the bank in use that have not
// yet been answered right often enough since, in a list opened by a button, whose "practise these"
// starts practice with exactly those questions first.
class PractiseListManager : public AbstractManager {
 public:
  static constexpr const char* PRACTICE_SCENE = "ModeAScene";

  const char* TypeName() const override { return "PractiseListManager"; }
  void Start() override;

  // The record screen's button: opens the list (nothing when there is nothing to practise).
  void OnPractiseListButton();
  // "Practise these", in the list.
  void OnPractiseButton();

  const std::vector<MissBook::Entry>& Entries() const { return entries; }

 private:
  engine::Need<engine::Text> buttonText{this, "PractiseListButtonText"};
  engine::Need<MissListPanel> list{this, "MissList"};
  engine::Maybe<engine::Object> titleBGM{this, "Music_99"};
  engine::Maybe<SoundManager> soundManager{this, "SoundManager"};

  std::vector<MissBook::Entry> entries;
  bool isMovingOtherScene = false;
};

}  // namespace zolvani
