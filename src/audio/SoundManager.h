#pragma once
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Properties.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

namespace zolvani {

class Music;
class MusicSelectStatus;

// The system's effects and jingles, on the effects source of its own object, and the music, on
// each piece's own source. Effects play at the effects source's volume (SEVolume, until a jingle
// sets it to BGMVolume); music plays at BGMVolume as it was when the piece started.
class SoundManager : public engine::Component {
 public:
  static constexpr const char* OBJECT_NAME = "SoundManager";
  static constexpr const char* MUSIC_SELECT_MANAGER = "MusicSelectManager";

  const char* TypeName() const override { return "SoundManager"; }
  void Awake() override;

  // The eight clips from the component's properties ("correctSE": "audio/correct.ogg", ...); a
  // clip left out plays nothing. Throws, naming the property, for anything else.
  static std::unique_ptr<SoundManager> FromJson(const nlohmann::json& props);
  void OnPropertiesRead() override;  // loads the clips the properties name

  void CorrectSE();
  void MusicChangeSE();  // only while the music select manager is still SELECTING
  void VibrationChangeSE();
  void MusicDecideSE();  // cuts off whatever the effects source plays first
  void VitalAmountChargeSE();
  void ResultParameterDisplaySE();
  void ResultClearJingle();
  void ResultNotClearJingle();
  void NewMusicJingle();
  void PlayMusic(Music& music, bool isLoop);
  void StopMusic(Music& music);
  void PauseMusic();
  void UnPauseMusic();
  void ChangeSEVolume(float volume);

  // The piece last started through PlayMusic (nullptr before that, or once it is gone).
  Music* PlayingMusic() const;
  engine::AudioSource* EffectsSource() const { return audioSource; }

  engine::Handle playingMusic;
  engine::Handle musicSelectManager;  // the object; its component is asked at the moment of use
  engine::AudioSource* audioSource = nullptr;
  std::shared_ptr<engine::AudioClip> correctSE;
  std::shared_ptr<engine::AudioClip> musicChangeSE;
  std::shared_ptr<engine::AudioClip> musicDecideSE;
  std::shared_ptr<engine::AudioClip> vitalAmountChargeSE;
  std::shared_ptr<engine::AudioClip> resultParameterDisplaySE;
  std::shared_ptr<engine::AudioClip> resultNotClearJingle;
  std::shared_ptr<engine::AudioClip> resultClearJingle;
  std::shared_ptr<engine::AudioClip> newMusicJingle;

 private:
  // The clips' files, as the scene file names them.
  engine::Property<std::string> correctSEFile{this, "correctSE", ""};
  engine::Property<std::string> musicChangeSEFile{this, "musicChangeSE", ""};
  engine::Property<std::string> musicDecideSEFile{this, "musicDecideSE", ""};
  engine::Property<std::string> vitalAmountChargeSEFile{this, "vitalAmountChargeSE", ""};
  engine::Property<std::string> resultParameterDisplaySEFile{this, "resultParameterDisplaySE", ""};
  engine::Property<std::string> resultNotClearJingleFile{this, "resultNotClearJingle", ""};
  engine::Property<std::string> resultClearJingleFile{this, "resultClearJingle", ""};
  engine::Property<std::string> newMusicJingleFile{this, "newMusicJingle", ""};

  void PlayOnce(const std::shared_ptr<engine::AudioClip>& clip);
  void Jingle(const std::shared_ptr<engine::AudioClip>& clip);
  static engine::AudioSource* SourceOf(Music& music);
};

}  // namespace zolvani
