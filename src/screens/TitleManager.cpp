#include "screens/TitleManager.h"

#include "audio/SoundManager.h"
#include "core/Music.h"
#include "core/PrefsKeys.h"
#include "core/SettingsData.h"
#include "engine/Engine.h"
#include "quiz/QuestionBank.h"
#include "social/Screenshot.h"
#include "text/LocalizeManager.h"

namespace zolvani {

namespace {

engine::Engine& Eng() {
  return engine::Engine::Get();
}

}  // namespace

void TitleManager::Awake() {
  // From here on a tween or sequence runs only when it is started on purpose.
  Eng().GetTweens().SetAutoPlay(false);
  Eng().GetDevice().SetMultiTouch(false);
  // The one sound manager of the run: made on the first title start, kept alive from then on.
  if (!Eng().Find(SoundManager::OBJECT_NAME)) {
    if (engine::Object* made = Eng().Instantiate(SOUND_MANAGER_TEMPLATE, {0, 0, 0}))
      made->SetName(SoundManager::OBJECT_NAME);
  }
}

void TitleManager::Start() {
  engine::Object* sound = Eng().Find(SoundManager::OBJECT_NAME);
  soundManager = sound ? sound->GetHandle() : engine::Handle();
  engine::Object* bgm = Eng().Find(TITLE_BGM_NAME);
  titleBGM = bgm ? bgm->GetHandle() : engine::Handle();
  if (sound) Eng().DontDestroyOnLoad(*sound);
  ReflectSettings();
  InitLocalize();
  ReflectInitUnlockMusic();
  ShowBankName();
  PlayTitleBGM();
  titleSelectStatus = TITLE_SELECT_STATUS::SELECTING;
  quitPanel->SetActive(false);
  Screenshot();
}

void TitleManager::Update() {
  // A pad's B and Back arrive as Escape too. Nothing else on the title takes it.
  if (!Eng().KeyPressed("Escape") || QuitAsked() || quitAnsweredFrame == Eng().FrameCount()) return;
  if (titleSelectStatus == TITLE_SELECT_STATUS::SELECTED) return;  // already on the way elsewhere
  quitPanel->SetActive(true);
}

bool TitleManager::QuitAsked() const {
  const engine::Object* panel = quitPanel.Get();
  return panel && panel->ActiveSelf();
}

void TitleManager::OnQuitYes() {
  if (!QuitAsked()) return;
  quitAnsweredFrame = Eng().FrameCount();
  Eng().RequestQuit();
}

void TitleManager::OnQuitNo() {
  if (!QuitAsked()) return;
  quitAnsweredFrame = Eng().FrameCount();
  quitPanel->SetActive(false);
}

SoundManager* TitleManager::Sound() const {
  return soundManager ? soundManager->GetComponent<SoundManager>() : nullptr;
}

void TitleManager::ShowBankName() {
  const std::string& name = QuestionBank::Name();
  std::string line = name.empty() ? "" : LocalizeManager::GetText("classBankText") + name;
  // A player whose counts will be gone tomorrow hears it before they play.
  if (!SettingsData::Entity().progressKept)
    line = LocalizeManager::GetText("progressNotKeptText") + (line.empty() ? "" : "  " + line);
  bankName->text = line;
  bankName->GetObject().SetActive(!line.empty());
}

void TitleManager::ReflectSettings() {
  auto& settings = SettingsData::Entity();
  auto& prefs = Eng().Prefs();
  settings.BGMVolume = prefs.GetFloat(PrefsKeys::BGM_VOLUME, PrefsKeys::DEFAULT_BGM_VOLUME);
  settings.SEVolume = prefs.GetFloat(PrefsKeys::SE_VOLUME, PrefsKeys::DEFAULT_SE_VOLUME);
  if (SoundManager* sm = Sound()) sm->ChangeSEVolume(settings.SEVolume);
  settings.isVibrationEnable = prefs.GetInt(PrefsKeys::VIBRATION, PrefsKeys::DEFAULT_VIBRATION) == 1;
  settings.isJapanese = prefs.GetInt(PrefsKeys::LANGUAGE, PrefsKeys::DEFAULT_LANGUAGE) == 1;
  settings.timingOffsetMs = PrefsKeys::ClampTimingOffset(prefs.GetInt(PrefsKeys::TIMING_OFFSET, 0));
}

void TitleManager::InitLocalize() {
  // The labels were bound to their entries when the scene was built, before the stored language
  // was applied: fill them again in it.
  Eng().RefreshTexts();
}

void TitleManager::ReflectInitUnlockMusic() {
  const auto& order = SettingsData::Entity().musicOrder;
  auto& prefs = Eng().Prefs();
  for (int i = 0; i < SettingsData::INIT_UNLOCK_MUSIC_NUM && i < static_cast<int>(order.size()); ++i)
    prefs.SetInt(PrefsKeys::MusicUnlock(order[static_cast<size_t>(i)]), 1);
}

void TitleManager::PlayTitleBGM() {
  if (titleBGM) return;  // it survived from an earlier visit and plays on where it is
  engine::Object* made = Eng().Instantiate(TITLE_BGM_TEMPLATE, {0, 0, 0});
  if (!made) return;
  made->SetName(TITLE_BGM_NAME);
  Eng().DontDestroyOnLoad(*made);
  titleBGM = made->GetHandle();
  auto* music = made->GetComponent<Music>();
  if (SoundManager* sm = Sound(); sm && music) sm->PlayMusic(*music, true);
}

void TitleManager::Screenshot() {
  Eng().StartRoutine(GetObject(), zolvani::Screenshot::Take());
}

void TitleManager::Leave(engine::Object* button, const std::string& sceneName, bool stopsTitleMusic,
                         bool decideSound) {
  if (titleSelectStatus == TITLE_SELECT_STATUS::SELECTED || QuitAsked()) return;
  titleSelectStatus = TITLE_SELECT_STATUS::SELECTED;
  if (button) FlashObject(*button);
  // Asked first, so that a scene that is not there costs the title neither its music nor its sound.
  auto reopen = [this] {
    titleSelectStatus = TITLE_SELECT_STATUS::SELECTING;
    PlayTitleBGM();
  };
  if (!MoveScene(sceneName, reopen)) return;
  if (stopsTitleMusic)
    if (engine::Object* bgm = titleBGM.Get()) Eng().Destroy(*bgm);
  if (decideSound)
    if (SoundManager* sm = Sound()) sm->MusicDecideSE();
}

void TitleManager::OnPomvatra(engine::Object* button) {
  Leave(button, "Loading", true, true);
}

void TitleManager::OnTutorial(engine::Object* button) {
  Leave(button, "Tutorial", true, false);
}

void TitleManager::OnNonPomvatra(engine::Object* button) {
  Leave(button, "ModeAScene", true, true);
}

void TitleManager::OnRecord(engine::Object* button) {
  Leave(button, "Record", false, false);
}

void TitleManager::OnSettings(engine::Object* button) {
  Leave(button, "Settings", false, false);
}

}  // namespace zolvani
