#include "screens/SettingsManager.h"

#include "audio/SoundManager.h"
#include "core/Music.h"
#include "core/PrefsKeys.h"
#include "core/SettingsData.h"
#include "engine/Engine.h"
#include "engine/Widgets.h"
#include "engine/audio/AudioSource.h"
#include "social/ShareText.h"

namespace zolvani {

namespace {

engine::Engine& Eng() {
  return engine::Engine::Get();
}

}  // namespace

void SettingsManager::Start() {
  Localize();
  creditPanel->SetActive(false);
  versionNo->text = SettingsData::Entity().version;
  InitSettings();
}

void SettingsManager::Localize() {
  // Every label names its catalogue entry (above): refilling them switches the whole screen, the
  // language button's own text included, to the current language.
  Eng().RefreshTexts();
}

void SettingsManager::InitSettings() {
  auto& prefs = Eng().Prefs();
  // Placed without notifying: opening the screen changes nothing.
  bgmSlider->SetValueWithoutNotify(prefs.GetFloat(PrefsKeys::BGM_VOLUME, PrefsKeys::DEFAULT_BGM_VOLUME));
  seSlider->SetValueWithoutNotify(prefs.GetFloat(PrefsKeys::SE_VOLUME, PrefsKeys::DEFAULT_SE_VOLUME));
  vibrationText->text =
      prefs.GetInt(PrefsKeys::VIBRATION, PrefsKeys::DEFAULT_VIBRATION) == 1 ? ON_TEXT : OFF_TEXT;
  languageText->text =
      prefs.GetInt(PrefsKeys::LANGUAGE, PrefsKeys::DEFAULT_LANGUAGE) == 1 ? JAPANESE_TEXT : ENGLISH_TEXT;
}

void SettingsManager::ChangeBGMVolume() {
  const float v = bgmSlider->Value();
  Eng().Prefs().SetFloat(PrefsKeys::BGM_VOLUME, v);
  SettingsData::Entity().BGMVolume = v;
  if (Music* music = titleBGM.Get())
    if (auto* source = music->GetObject().GetComponent<engine::AudioSource>()) source->SetVolume(v);
}

void SettingsManager::ChangeSEVolume() {
  const float v = seSlider->Value();
  Eng().Prefs().SetFloat(PrefsKeys::SE_VOLUME, v);
  SettingsData::Entity().SEVolume = v;
  SoundManager* sound = soundManager.Get();
  if (!sound) return;
  sound->ChangeSEVolume(v);
  // An effect at the new volume, so the player hears what was chosen; along a drag or a held arrow
  // now and then, not at every step.
  const double now = Eng().UnscaledTime();
  if (now - lastEffectSample < EFFECT_SAMPLE_SECONDS) return;
  lastEffectSample = now;
  sound->VibrationChangeSE();
}

void SettingsManager::ToggleSound() {
  if (SoundManager* sound = soundManager.Get()) sound->VibrationChangeSE();
}

void SettingsManager::OnVibration() {
  ToggleSound();
  auto& settings = SettingsData::Entity();
  settings.isVibrationEnable = !settings.isVibrationEnable;
  Eng().Prefs().SetInt(PrefsKeys::VIBRATION, settings.isVibrationEnable ? 1 : 0);
  vibrationText->text = settings.isVibrationEnable ? ON_TEXT : OFF_TEXT;
}

void SettingsManager::OnLanguageButton() {
  ToggleSound();
  auto& settings = SettingsData::Entity();
  settings.isJapanese = !settings.isJapanese;
  Eng().Prefs().SetInt(PrefsKeys::LANGUAGE, settings.isJapanese ? 1 : 0);
  languageText->text = settings.isJapanese ? JAPANESE_TEXT : ENGLISH_TEXT;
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

void SettingsManager::OnTiming() {
  Eng().LoadScene("Timing");
}

void SettingsManager::OnCreditButton() {
  // The panel covers the screen: the engine keeps taps and keys on it while it is open.
  creditPanel->SetActive(true);
  // The keyboard starts on the way out of the panel.
  Eng().SetFocus(&creditReturnButton->GetObject());
}

void SettingsManager::OnCreditCloseButton() {
  creditPanel->SetActive(false);
}

}  // namespace zolvani
