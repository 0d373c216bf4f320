#include "screens/SettingsManager.h"

#include "audio/SoundManager.h"
#include "core/Music.h"
#include "core/PrefsKeys.h"
#include "core/SettingsData.h"
#include "engine/Engine.h"
#include "engine/Widgets.h"
#include "engine/audio/AudioSource.h"
#include "social/ShareText.h"
#include "text/LocalizeManager.h"

namespace zolvani {

namespace {

engine::Engine& Eng() {
  return engine::Engine::Get();
}

engine::Handle Look(const char* name) {
  engine::Object* o = Eng().Find(name);
  return o ? o->GetHandle() : engine::Handle();
}

void SetText(const engine::Handle& o, const std::string& text) {
  if (!o) return;
  if (auto* label = o->GetComponent<engine::Text>()) label->text = text;
}

void SetLabel(const char* name, const std::string& text) {
  SetText(Look(name), text);
}

engine::Slider* SliderOf(const engine::Handle& o) {
  return o ? o->GetComponent<engine::Slider>() : nullptr;
}

}  // namespace

void SettingsManager::Start() {
  returnButtonText = Look("ReturnButtonText");
  Localize();
  soundManager = Look(SoundManager::OBJECT_NAME);
  titleBGM = Look(TITLE_MUSIC);
  bgmSlider = Look("BGMSlider");
  seSlider = Look("SESlider");
  vibrationText = Look("VibrationText");
  languageText = Look("LanguageText");
  creditPanel = Look("CreditPanel");
  if (creditPanel) creditPanel->SetActive(false);
  SetLabel("VersionNo", SettingsData::Entity().version);
  InitSettings();
}

void SettingsManager::Localize() {
  SetLabel("SettingLabel", LocalizeManager::GetSettingsLabel());
  SetLabel("VibrationLabel", LocalizeManager::GetVibrationLabel());
  SetLabel("OhterAppButtonText", LocalizeManager::GetOtherAppLabel());
  SetLabel("PrivacyPolicyButtonText", LocalizeManager::GetPrivacyPolicyLabel());
  SetLabel("LanguageLabel", LocalizeManager::GetLanguageLabel());
  SetLabel("LanguageText", LocalizeManager::GetLanguageButtonLabel());
  SetLabel("ShareButtonText", LocalizeManager::GetShareButtonText());
  SetLabel("TitleButtonText", LocalizeManager::GetBackText());
  SetText(returnButtonText, LocalizeManager::GetBackText());
  // The labels of this screen that go beyond the list above.
  SetLabel("BGMLabel", LocalizeManager::GetText("bgmVolumeLabel"));
  SetLabel("SELabel", LocalizeManager::GetText("seVolumeLabel"));
  SetLabel("CreditButtonText", LocalizeManager::GetText("creditButtonText"));
  SetLabel("CreditTitle", LocalizeManager::GetText("creditTitle"));
  SetLabel("CreditText", LocalizeManager::GetText("creditText"));
}

void SettingsManager::InitSettings() {
  auto& prefs = Eng().Prefs();
  // Placed without notifying: opening the screen changes nothing.
  if (auto* s = SliderOf(bgmSlider))
    s->SetValueWithoutNotify(prefs.GetFloat(PrefsKeys::BGM_VOLUME, PrefsKeys::DEFAULT_BGM_VOLUME));
  if (auto* s = SliderOf(seSlider))
    s->SetValueWithoutNotify(prefs.GetFloat(PrefsKeys::SE_VOLUME, PrefsKeys::DEFAULT_SE_VOLUME));
  SetText(vibrationText,
          prefs.GetInt(PrefsKeys::VIBRATION, PrefsKeys::DEFAULT_VIBRATION) == 1 ? ON_TEXT : OFF_TEXT);
  SetText(languageText,
          prefs.GetInt(PrefsKeys::LANGUAGE, PrefsKeys::DEFAULT_LANGUAGE) == 1 ? JAPANESE_TEXT : ENGLISH_TEXT);
}

void SettingsManager::ChangeBGMVolume() {
  auto* slider = SliderOf(bgmSlider);
  if (!slider) return;
  const float v = slider->Value();
  Eng().Prefs().SetFloat(PrefsKeys::BGM_VOLUME, v);
  SettingsData::Entity().BGMVolume = v;
  if (titleBGM && titleBGM->GetComponent<Music>())
    if (auto* source = titleBGM->GetComponent<engine::AudioSource>()) source->SetVolume(v);
}

void SettingsManager::ChangeSEVolume() {
  auto* slider = SliderOf(seSlider);
  if (!slider) return;
  const float v = slider->Value();
  Eng().Prefs().SetFloat(PrefsKeys::SE_VOLUME, v);
  SettingsData::Entity().SEVolume = v;
  if (soundManager)
    if (auto* sound = soundManager->GetComponent<SoundManager>()) sound->ChangeSEVolume(v);
}

void SettingsManager::ToggleSound() {
  if (soundManager)
    if (auto* sound = soundManager->GetComponent<SoundManager>()) sound->VibrationChangeSE();
}

void SettingsManager::OnVibration() {
  ToggleSound();
  auto& settings = SettingsData::Entity();
  settings.isVibrationEnable = !settings.isVibrationEnable;
  Eng().Prefs().SetInt(PrefsKeys::VIBRATION, settings.isVibrationEnable ? 1 : 0);
  SetText(vibrationText, settings.isVibrationEnable ? ON_TEXT : OFF_TEXT);
}

void SettingsManager::OnLanguageButton() {
  ToggleSound();
  auto& settings = SettingsData::Entity();
  settings.isJapanese = !settings.isJapanese;
  Eng().Prefs().SetInt(PrefsKeys::LANGUAGE, settings.isJapanese ? 1 : 0);
  SetText(languageText, settings.isJapanese ? JAPANESE_TEXT : ENGLISH_TEXT);
  Localize();
}

void SettingsManager::OnShare() {
  ShareText::ShareDetail();
}

void SettingsManager::OnOtherApp() {
  Eng().GetDevice().OpenUrl(SettingsData::Entity().otherAppsUrl);
}

void SettingsManager::OnPrivacyPolicy() {
  Eng().GetDevice().OpenUrl(SettingsData::Entity().privacyPolicyUrl);
}

void SettingsManager::OnTitle() {
  Eng().LoadScene("Title");
}

void SettingsManager::OnCreditButton() {
  if (creditPanel) creditPanel->SetActive(true);
}

void SettingsManager::OnCreditCloseButton() {
  if (creditPanel) creditPanel->SetActive(false);
}

}  // namespace zolvani
