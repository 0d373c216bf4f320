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
  if (SoundManager* sound = soundManager.Get()) sound->ChangeSEVolume(v);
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
  creditPanel->SetActive(true);
  HoldButtonsBehindCredits(true);
  // The keyboard starts on the way out of the panel.
  auto& eng = Eng();
  for (int tries = 0; tries < 32 && eng.FocusedButton() != creditReturnButton.Get(); ++tries)
    eng.MoveFocus(1);
}

void SettingsManager::OnCreditCloseButton() {
  creditPanel->SetActive(false);
  HoldButtonsBehindCredits(false);
}

void SettingsManager::HoldButtonsBehindCredits(bool held) {
  if (!held) {
    for (engine::Handle& h : heldButtons)
      if (engine::Object* o = h.Get())
        if (auto* b = o->GetComponent<engine::Button>()) b->interactable = true;
    heldButtons.clear();
    return;
  }
  const engine::Object* panel = creditPanel.Get();
  Eng().VisitDrawable([&](engine::Object& o) {
    auto* b = o.GetComponent<engine::Button>();
    if (!b || !b->interactable || o.Destroyed()) return;
    for (const engine::Object* up = &o; up; up = up->Parent())
      if (up == panel) return;
    b->interactable = false;
    heldButtons.push_back(o.GetHandle());
  });
}

}  // namespace zolvani
