#pragma once
#include <string>

#include "engine/Object.h"
#include "engine/SceneContract.h"
#include "engine/Widgets.h"
#include "managers/AbstractManager.h"

namespace zolvani {

class SoundManager;

// The title ("Title"): where the game opens and every screen returns to. Each start applies the
// stored settings, unlocks the first pieces, fills the labels in the stored language, keeps the one
// title music playing and takes the picture for sharing; its five buttons lead to every mode.
class TitleManager : public AbstractManager {
 public:
  enum class TITLE_SELECT_STATUS { SELECTING = 0, SELECTED = 1 };

  static constexpr const char* SCENE_NAME = "Title";
  static constexpr const char* TITLE_BGM_NAME = "Music_99";
  static constexpr const char* TITLE_BGM_TEMPLATE = "Music/Music_99";
  static constexpr const char* SOUND_MANAGER_TEMPLATE = "Prefabs/SoundManager";

  const char* TypeName() const override { return "TitleManager"; }
  void Awake() override;
  void Start() override;

  void OnPomvatra(engine::Object* button);  // rhythm game, through the loading screen
  void OnTutorial(engine::Object* button);
  void OnNonPomvatra(engine::Object* button);  // practice mode
  void OnRecord(engine::Object* button);
  void OnSettings(engine::Object* button);
  // Escape on the title asks, in the mascot's voice, whether to close the game; the window's close
  // button closes at once.
  void Update() override;
  void OnQuitYes();  // closes the game, saving as the window's close button does
  void OnQuitNo();   // back to the title as it was
  bool QuitAsked() const;

  TITLE_SELECT_STATUS GetTitleSelectStatus() const { return titleSelectStatus; }

 private:
  // Both may be made by this manager, so they are looked up when the scene starts.
  engine::Handle soundManager;
  engine::Handle titleBGM;
  TITLE_SELECT_STATUS titleSelectStatus = TITLE_SELECT_STATUS::SELECTING;

  // The labels, each filled from its catalogue entry in the language the title applies.
  engine::Need<engine::Text> subTitle{this, "SubTitle", "subtitle"};
  engine::Need<engine::Text> rhythmButtonText{this, "RhythmButtonText", "rhythmButtonText"};
  engine::Need<engine::Text> normalCalcButtonText{this, "NormalCalcButtonText", "normalCalcButtonText"};
  engine::Need<engine::Text> tutorialButtonText{this, "TutorialButtonText", "tutorialButtonText"};
  engine::Need<engine::Text> recordButtonText{this, "RecordButtonText", "recordButtonText"};
  engine::Need<engine::Text> settingsButtonText{this, "SettingsButtonText", "settingsButtonText"};
  // Names a class's own question bank when one is in use; hidden otherwise.
  engine::Need<engine::Text> bankName{this, "BankName"};
  // The question "close the game?", over the whole title while it is open.
  engine::Need<engine::Object> quitPanel{this, "QuitPanel"};

 private:
  void ReflectSettings();
  void InitLocalize();
  void ShowBankName();
  void ReflectInitUnlockMusic();
  void PlayTitleBGM();
  void Screenshot();
  SoundManager* Sound() const;
  // The way out of every button: guarded, the button blinks, the title music goes for the play
  // modes, the decide sound where asked; the title stays usable when the scene cannot be loaded.
  void Leave(engine::Object* button, const std::string& sceneName, bool stopsTitleMusic, bool decideSound);
  // The frame in which the question was last answered: its Escape must not ask again.
  long quitAnsweredFrame = -1;
};

}  // namespace zolvani
