#include "audio/SoundManager.h"

#include <stdexcept>
#include <utility>

#include "audio/MusicSelectStatus.h"
#include "core/Music.h"
#include "core/SettingsData.h"
#include "engine/Engine.h"
#include "engine/Properties.h"
#include "engine/Scene.h"

namespace zolvani {

namespace {

// A clip that is missing or unreadable plays nothing, with one line in the log: a sound is never worth
// stopping the game for. A property of the wrong type is a fault in the scene file and refuses it.
std::shared_ptr<engine::AudioClip> LoadClip(const std::string& clip, const std::string& property) {
  const bool hasEngine = engine::Engine::Exists();
  auto log = [&](const std::string& line) {
    if (hasEngine) engine::Engine::Get().GetDevice().LogError("SoundManager: \"" + property + "\": " + line);
  };
  std::string path = clip;
  if (hasEngine) {
    auto found = engine::Engine::Get().GetResources().Find(clip);
    if (!found) {
      log("audio clip \"" + clip + "\" not found; it plays nothing");
      return nullptr;
    }
    path = *found;
  }
  std::string error, notice;
  auto loaded = engine::AudioClip::Load(path, false, error, &notice);
  if (!loaded) {
    log(error + "; it plays nothing");
    return nullptr;
  }
  if (!notice.empty()) log(notice);
  return loaded;
}

}  // namespace

std::unique_ptr<SoundManager> SoundManager::FromJson(const nlohmann::json& props) {
  auto manager = std::make_unique<SoundManager>();
  engine::ReadDeclaredProperties(*manager, props);
  return manager;
}

void SoundManager::OnPropertiesRead() {
  const std::pair<const engine::Property<std::string>*, std::shared_ptr<engine::AudioClip>*> clips[] = {
      {&correctSEFile, &correctSE},
      {&musicChangeSEFile, &musicChangeSE},
      {&musicDecideSEFile, &musicDecideSE},
      {&vitalAmountChargeSEFile, &vitalAmountChargeSE},
      {&resultParameterDisplaySEFile, &resultParameterDisplaySE},
      {&resultNotClearJingleFile, &resultNotClearJingle},
      {&resultClearJingleFile, &resultClearJingle},
      {&newMusicJingleFile, &newMusicJingle},
  };
  for (auto& [file, clip] : clips)
    if (!(*file)->empty()) *clip = LoadClip(**file, file->Key());
}

void SoundManager::Awake() {
  audioSource = GetObject().GetComponent<engine::AudioSource>();
  if (audioSource) audioSource->SetVolume(SettingsData::Entity().SEVolume);
  engine::Scene* scene = GetObject().GetScene();
  engine::Object* selector = scene ? scene->Find(MUSIC_SELECT_MANAGER) : nullptr;
  musicSelectManager = selector ? selector->GetHandle() : engine::Handle();
}

void SoundManager::PlayOnce(const std::shared_ptr<engine::AudioClip>& clip) {
  if (audioSource && clip) audioSource->PlayOneShot(clip);
}

void SoundManager::Jingle(const std::shared_ptr<engine::AudioClip>& clip) {
  // Jingles are music: the effects source takes the music volume, and keeps it afterwards.
  if (audioSource) audioSource->SetVolume(SettingsData::Entity().BGMVolume);
  PlayOnce(clip);
}

void SoundManager::CorrectSE() {
  PlayOnce(correctSE);
}

void SoundManager::MusicChangeSE() {
  engine::Object* selector = musicSelectManager.Get();
  auto* status = selector ? selector->GetComponent<MusicSelectStatus>() : nullptr;
  if (status && status->GetMusicSelectStatus() == MUSIC_SELECT_STATUS::SELECTING) PlayOnce(musicChangeSE);
}

void SoundManager::VibrationChangeSE() {
  PlayOnce(musicChangeSE);
}

void SoundManager::MusicDecideSE() {
  if (audioSource) audioSource->Stop();
  PlayOnce(musicDecideSE);
}

void SoundManager::VitalAmountChargeSE() {
  PlayOnce(vitalAmountChargeSE);
}

void SoundManager::ResultParameterDisplaySE() {
  PlayOnce(resultParameterDisplaySE);
}

void SoundManager::ResultClearJingle() {
  Jingle(resultClearJingle);
}

void SoundManager::ResultNotClearJingle() {
  Jingle(resultNotClearJingle);
}

void SoundManager::NewMusicJingle() {
  Jingle(newMusicJingle);
}

engine::AudioSource* SoundManager::SourceOf(Music& music) {
  return music.GetObject().GetComponent<engine::AudioSource>();
}

void SoundManager::PlayMusic(Music& music, bool isLoop) {
  if (auto* source = SourceOf(music)) {
    source->SetLoop(isLoop);
    source->SetVolume(SettingsData::Entity().BGMVolume);
    source->Play();
  }
  playingMusic = music.GetObject().GetHandle();
}

void SoundManager::StopMusic(Music& music) {
  if (auto* source = SourceOf(music)) source->Stop();
}

Music* SoundManager::PlayingMusic() const {
  engine::Object* object = playingMusic.Get();
  return object ? object->GetComponent<Music>() : nullptr;
}

// With no piece started (or the piece gone with its scene) there is nothing to pause or resume.
void SoundManager::PauseMusic() {
  if (Music* music = PlayingMusic())
    if (auto* source = SourceOf(*music)) source->Pause();
}

void SoundManager::UnPauseMusic() {
  if (Music* music = PlayingMusic())
    if (auto* source = SourceOf(*music)) source->UnPause();
}

void SoundManager::ChangeSEVolume(float volume) {
  if (audioSource) audioSource->SetVolume(volume);
}

}  // namespace zolvani
