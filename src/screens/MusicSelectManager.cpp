#include "screens/MusicSelectManager.h"

#include <algorithm>
#include <charconv>

#include "audio/SoundManager.h"
#include "core/Music.h"
#include "core/PrefsKeys.h"
#include "core/SettingsData.h"
#include "engine/Engine.h"
#include "engine/Widgets.h"
#include "text/LocalizeManager.h"

namespace zolvani {

namespace {

engine::Engine& Eng() {
  return engine::Engine::Get();
}

void SetText(engine::Text* label, const std::string& text) {
  if (label) label->text = text;
}

// Position of a piece in the unlock order; a piece that is not in it counts as the first.
int PositionInOrder(int musicNo) {
  const auto& order = SettingsData::Entity().musicOrder;
  auto at = std::find(order.begin(), order.end(), musicNo);
  return at == order.end() ? 0 : static_cast<int>(at - order.begin());
}

int ParseMusicNo(const std::string& text) {
  int value = -1;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() ? value : -1;
}

}  // namespace

// ---- Creation and start -------------------------------------------------------------------------

void MusicSelectManager::Awake() {
  // The fixed labels show their catalogue entries already; the speech starts as the question.
  SetSpeech(LocalizeManager::GetMusicSelectHiyokoText());
  ShowQuizTypePanel(false);
  infoPanel->SetLocalScale({0, 0, 0});
  infoWindow->SetLocalScale({0, 0, 0});
  infoCloseButton->interactable = false;
  MakeMusicList();
}

void MusicSelectManager::MakeMusicList() {
  const auto& order = SettingsData::Entity().musicOrder;
  previousSelectedMusicNo = SettingsData::Entity().selectedMusicNo;
  const int a = PositionInOrder(previousSelectedMusicNo);
  const int count = scrollSnap->PanelCount();
  musicList.clear();
  for (int b = 0; b < count; ++b) {
    const size_t at = static_cast<size_t>((a + b) % count);
    Music* music = at < order.size() ? LoadMusic(order[at]) : nullptr;
    musicList.push_back(music ? music->GetObject().GetHandle() : engine::Handle());
    engine::Object* panel = scrollSnap->GetObject().FindChild(PANEL_PREFIX + std::to_string(b));
    if (!panel || !music) continue;
    if (auto* image = panel->GetComponent<engine::Image>()) image->picture = music->picture;
    if (CanSelect(order[at]))
      if (engine::Object* cover = panel->FindChild("Image")) cover->SetActive(false);
  }
}

Music* MusicSelectManager::LoadMusic(int musicNo) {
  const std::string name = "Music_" + std::to_string(musicNo);
  engine::Object* object = Eng().Find(name);
  if (!object) object = Eng().Instantiate("Music/" + name, {0, 0, 0});
  if (!object) return nullptr;
  object->SetName(name);
  auto* music = object->GetComponent<Music>();
  if (!music) return nullptr;
  music->musicName = LocalizeManager::GetMusicName(musicNo);
  music->musicDetail = LocalizeManager::GetMusicDetail(musicNo);
  return music;
}

bool MusicSelectManager::CanSelect(int musicNo) const {
  return Eng().Prefs().GetInt(PrefsKeys::MusicUnlock(musicNo), 0) == 1;
}

void MusicSelectManager::Start() {
  if (UnlockPerform()) return;
  MusicChange();
  musicSelectStatus = MUSIC_SELECT_STATUS::SELECTING;
}

// ---- The announcement of a new piece -----------------------------------------------------------

int MusicSelectManager::GetUnLockPerformNum() {
  auto& prefs = Eng().Prefs();
  for (int n : SettingsData::Entity().musicOrder) {
    const std::string key = PrefsKeys::MusicUnlockPerform(n);
    if (prefs.GetInt(key, 0) == 1) {
      prefs.SetInt(key, 0);
      return n;
    }
  }
  return -1;
}

std::string MusicSelectManager::GetMusicName(int musicNo) const {
  const std::string number = std::to_string(musicNo);
  for (const engine::Handle& h : musicList)
    if (Music* m = h ? h->GetComponent<Music>() : nullptr; m && m->musicNo == number) return m->musicName;
  return "";
}

bool MusicSelectManager::UnlockPerform() {
  const int n = GetUnLockPerformNum();
  if (n == -1) return false;
  announcedMusicNo = n;
  infoText->text = LocalizeManager::GetUnLockSentence();
  infoMusicNameText->text = "\"" + GetMusicName(n) + "\"";
  OpenInfoPanel();
  return true;
}

void MusicSelectManager::OpenInfoPanel() {
  infoOpen = true;
  infoCloseButton->interactable = true;
  auto& tweens = Eng().GetTweens();
  auto sequence = tweens.Sequence();
  sequence->AppendCallback([] {
    if (engine::Object* sm = Eng().Find(SoundManager::OBJECT_NAME))
      if (auto* sound = sm->GetComponent<SoundManager>()) sound->NewMusicJingle();
  });
  sequence->AppendCallback([this] {
    if (engine::Object* panel = infoPanel.Get()) panel->SetLocalScale({1, 1, 1});
  });
  if (engine::Object* window = infoWindow.Get())
    sequence->Append(tweens.Scale(*window, {1, 1, 1}, INFO_WINDOW_SECONDS));
  sequence->SetLink(GetObject());
  sequence->Play();
}

void MusicSelectManager::CloseInfoPanel() {
  if (!infoOpen) return;
  infoOpen = false;
  infoCloseButton->interactable = false;
  auto& tweens = Eng().GetTweens();
  auto sequence = tweens.Sequence();
  if (engine::Object* window = infoWindow.Get())
    sequence->Append(tweens.Scale(*window, {0, 0, 0}, INFO_WINDOW_SECONDS));
  sequence->AppendCallback([this] {
    if (engine::Object* panel = infoPanel.Get()) panel->SetLocalScale({0, 0, 0});
  });
  sequence->SetLink(GetObject());
  sequence->Play();
  MusicChange();
  musicSelectStatus = MUSIC_SELECT_STATUS::SELECTING;
}

// ---- Browsing -----------------------------------------------------------------------------------

int MusicSelectManager::CurrentPanel() const {
  return scrollSnap->CurrentPanel();
}

Music* MusicSelectManager::MusicOnPanel(int panel) const {
  if (panel < 0 || panel >= static_cast<int>(musicList.size())) return nullptr;
  const engine::Handle& h = musicList[static_cast<size_t>(panel)];
  return h ? h->GetComponent<Music>() : nullptr;
}

void MusicSelectManager::SetSpeech(const std::string& text) {
  SetText(hiyokoText.Get(), text);
}

void MusicSelectManager::StopPreview() {
  if (engine::Object* o = playingMusic.Get())
    if (auto* music = o->GetComponent<Music>(); music && soundManager) soundManager->StopMusic(*music);
}

void MusicSelectManager::DifficultyStar(const Music& music) {
  difficultyNumText->text = std::to_string(music.difficulty);
}

void MusicSelectManager::ShowArrows() {
  const int current = CurrentPanel(), count = scrollSnap->PanelCount();
  previousButton->GetObject().SetActive(current > 0);
  nextButton->GetObject().SetActive(current + 1 < count);
}

void MusicSelectManager::MusicChange() {
  ShowArrows();
  if (musicSelectStatus != MUSIC_SELECT_STATUS::SELECTING) return;
  SetSpeech(LocalizeManager::GetMusicSelectHiyokoText());
  Music* m = MusicOnPanel(CurrentPanel());
  if (!m) return;
  if (CanSelect(ParseMusicNo(m->musicNo))) {
    // Under the announcement the piece is shown but not yet heard: the jingle plays alone, and
    // closing the announcement starts the preview.
    if (!infoOpen) {
      StopPreview();
      playingMusic = m->GetObject().GetHandle();
      soundManager->PlayMusic(*m, true);
    }
    DifficultyStar(*m);
    musicTitle->text = m->musicName;
    musicDetailText->text = m->musicDetail;
  } else {
    DifficultyStar(*m);
    musicTitle->text = LOCKED_TITLE;
    musicDetailText->text = GetDetailTextOnLock();
  }
}

std::string MusicSelectManager::GetDetailTextOnLock() const {
  const int count = static_cast<int>(musicList.size());
  const int current = CurrentPanel();
  Music* before = MusicOnPanel(current == 0 ? count - 1 : current - 1);
  const bool known = before && CanSelect(ParseMusicNo(before->musicNo));
  return LocalizeManager::GetDetailTextOnLock(known ? *before->musicName : LOCKED_TITLE);
}

int MusicSelectManager::GetSelectedMusicNo() const {
  const auto& order = SettingsData::Entity().musicOrder;
  const int count = scrollSnap->PanelCount();
  if (count == 0 || order.empty()) return previousSelectedMusicNo;
  const size_t at = static_cast<size_t>((PositionInOrder(previousSelectedMusicNo) + CurrentPanel()) % count);
  return at < order.size() ? order[at] : previousSelectedMusicNo;
}

int MusicSelectManager::GetQuizType(const engine::Object* button) {
  if (!button) return -1;
  static constexpr std::pair<const char*, int> TYPES[] = {{"Element2NameButton", 1},
                                                          {"Formula2NameButton", 2},
                                                          {"Name2ElementButton", 3},
                                                          {"Name2FormulaButton", 4}};
  for (auto& [name, type] : TYPES)
    if (button->Name() == name) return type;
  return -1;
}

// ---- Deciding and leaving -----------------------------------------------------------------------

void MusicSelectManager::ShowQuizTypePanel(bool shown) {
  // Its backdrop covers the screen: the engine keeps taps and keys on the panel while it is open.
  quizTypeSelectPanel->SetActive(shown);
  // The keyboard starts on the first question type.
  if (shown) Eng().SetFocus(firstQuizTypeButton.Get());
}

void MusicSelectManager::OnDecideButton() {
  if (musicSelectStatus == MUSIC_SELECT_STATUS::SELECTED) return;
  Music* m = MusicOnPanel(CurrentPanel());
  if (m && CanSelect(ParseMusicNo(m->musicNo)))
    ShowQuizTypePanel(true);
  else
    SetSpeech(LocalizeManager::GetCannotSelectHiyokoText());
}

void MusicSelectManager::Reopen() {
  musicSelectStatus = MUSIC_SELECT_STATUS::SELECTING;
  MusicChange();
}

void MusicSelectManager::OnQuizTypeDecideButton(engine::Object* button) {
  if (musicSelectStatus == MUSIC_SELECT_STATUS::SELECTED) return;
  musicSelectStatus = MUSIC_SELECT_STATUS::SELECTED;
  if (button) FlashObject(*button);
  auto& settings = SettingsData::Entity();
  settings.selectedMusicNo = GetSelectedMusicNo();
  settings.selectedQuizType = GetQuizType(button);
  StopPreview();
  if (engine::Object* sm = Eng().Find(SoundManager::OBJECT_NAME))
    if (auto* sound = sm->GetComponent<SoundManager>()) sound->MusicDecideSE();
  MoveScene("ModeBScene", [this] { Reopen(); });
}

void MusicSelectManager::OnReturnButton(engine::Object* button) {
  if (musicSelectStatus == MUSIC_SELECT_STATUS::SELECTED) return;
  StopPreview();
  musicSelectStatus = MUSIC_SELECT_STATUS::SELECTED;
  if (button) FlashObject(*button);
  if (engine::Object* sm = Eng().Find(SoundManager::OBJECT_NAME))
    if (auto* sound = sm->GetComponent<SoundManager>()) sound->MusicDecideSE();
  MoveScene("Title", [this] { Reopen(); });
}

void MusicSelectManager::OnQuizTypeReturnButton() {
  if (musicSelectStatus == MUSIC_SELECT_STATUS::SELECTED) return;
  ShowQuizTypePanel(false);
}

void MusicSelectManager::OnLocalQuizDecideButton() {
  ShowQuizTypePanel(false);
}

}  // namespace zolvani
