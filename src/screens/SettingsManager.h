#pragma once
#include "audio/SoundManager.h"
#include "core/Music.h"
#include "engine/Object.h"
#include "engine/SceneContract.h"
#include "engine/Widgets.h"
#include "managers/AbstractManager.h"

namespace zolvani {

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
  // The timing screen, whose back button returns here.
  void OnTiming();
  // The credits panel: opened by its button, closed by its own.
  void OnCreditButton();
  void OnCreditCloseButton();

 private:
  // What the scene holds, and the catalogue entry of each label. The title music and the sound
  // manager come from the title; opened on its own (a test, --scene) the screen works without them.
  engine::Maybe<Music> titleBGM{this, TITLE_MUSIC};
  engine::Need<engine::Slider> bgmSlider{this, "BGMSlider"};
  engine::Need<engine::Slider> seSlider{this, "SESlider"};
  engine::Need<engine::Text> vibrationText{this, "VibrationText"};
  engine::Need<engine::Text> languageText{this, "LanguageText", "languageButtonLabel"};
  engine::Need<engine::Text> returnButtonText{this, "ReturnButtonText", "backText"};
  engine::Need<engine::Object> creditPanel{this, "CreditPanel"};
  engine::Need<engine::Button> creditReturnButton{this, "ReturnButton"};
  engine::Maybe<SoundManager> soundManager{this, "SoundManager"};
  engine::Need<engine::Text> versionNo{this, "VersionNo"};
  engine::Need<engine::Text> settingLabel{this, "SettingLabel", "settingsLabel"};
  engine::Need<engine::Text> vibrationLabel{this, "VibrationLabel", "vibrationLabel"};
  engine::Need<engine::Text> otherAppButtonText{this, "OhterAppButtonText", "otherAppLabel"};
  engine::Need<engine::Text> privacyPolicyButtonText{this, "PrivacyPolicyButtonText", "privacyPolicyLabel"};
  engine::Need<engine::Text> languageLabel{this, "LanguageLabel", "languageLabel"};
  engine::Need<engine::Text> shareButtonText{this, "ShareButtonText", "shareButtonText"};
  engine::Need<engine::Text> titleButtonText{this, "TitleButtonText", "backText"};
  engine::Need<engine::Text> bgmLabel{this, "BGMLabel", "bgmVolumeLabel"};
  engine::Need<engine::Text> seLabel{this, "SELabel", "seVolumeLabel"};
  engine::Need<engine::Text> creditButtonText{this, "CreditButtonText", "creditButtonText"};
  engine::Need<engine::Text> timingButtonText{this, "TimingButtonText", "timingButtonText"};

 private:
  void Localize();
  void InitSettings();
  void ToggleSound();

  // How often the effect slider sounds a sample of its volume while it moves.
  static constexpr double EFFECT_SAMPLE_SECONDS = 0.15;
  double lastEffectSample = -1;
};

}  // namespace zolvani
