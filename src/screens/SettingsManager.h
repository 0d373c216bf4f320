#pragma once
#include "engine/Object.h"
#include "managers/AbstractManager.h"

namespace engine {
class Text;
}

namespace zolvani {

class Music;

// The settings screen: music and effect volume, vibration, language, share, the maker's other apps,
// the privacy policy, the version and the credits. Every change is applied and stored at once; the
// title music follows the music slider while it is dragged.
class SettingsManager : public AbstractManager {
 public:
  static constexpr const char* TITLE_MUSIC = "Music_99";
  static constexpr const char* ON_TEXT = "ON";
  static constexpr const char* OFF_TEXT = "OFF";
  static constexpr const char* JAPANESE_TEXT = "日本語";
  static constexpr const char* ENGLISH_TEXT = "English";

  const char* TypeName() const override { return "SettingsManager"; }
  void Start() override;

  void ChangeBGMVolume();
  void ChangeSEVolume();
  void OnVibration();
  void OnLanguageButton();
  void OnShare();
  void OnOtherApp();
  void OnPrivacyPolicy();
  void OnTitle();
  // The credits panel: opened by its button, closed by its own.
  void OnCreditButton();
  void OnCreditCloseButton();

  engine::Handle titleBGM;  // the title music object; its Music is asked at the moment of use
  engine::Handle bgmSlider;
  engine::Handle seSlider;
  engine::Handle vibrationText;
  engine::Handle languageText;
  engine::Handle returnButtonText;
  engine::Handle creditPanel;
  engine::Handle soundManager;

 private:
  void Localize();
  void InitSettings();
  void ToggleSound();
};

}  // namespace zolvani
