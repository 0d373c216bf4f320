#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Properties.h"

namespace engine {

AudioSource::~AudioSource() {
  StopAll();
}

std::unique_ptr<AudioSource> AudioSource::FromJson(const nlohmann::json& json, std::string& error) {
  if (!json.is_object()) {
    error = "\"audio\" must be an object";
    return nullptr;
  }
  auto source = std::make_unique<AudioSource>();
  bool stream = false;
  std::string clipPath;
  try {
    Properties p(json, "audio");
    p.OnlyKeys({"clip", "loop", "stream", "volume"});
    clipPath = p.Text("clip");
    source->loop = p.Flag("loop", false);
    stream = p.Flag("stream", false);
    source->volume = p.NumberIn("volume", 1, 0, 1);
  } catch (const PropertyError& e) {
    error = std::string("\"audio\": ") + e.what();
    return nullptr;
  }
  if (!clipPath.empty()) {
    std::string path = clipPath;
    if (Engine::Exists()) {
      auto found = Engine::Get().GetResources().Find(clipPath);
      if (!found) {
        error = "audio clip \"" + clipPath + "\" not found";
        return nullptr;
      }
      path = *found;
    }
    std::string notice;
    source->clip = AudioClip::Load(path, stream, error, &notice);
    if (!source->clip) return nullptr;
    if (!notice.empty() && Engine::Exists()) Engine::Get().GetDevice().LogError(notice);
  }
  return source;
}

Mixer* AudioSource::GetMixer() const {
  if (!mixer) {
    if (!Engine::Exists()) return nullptr;
    mixer = &Engine::Get().GetMixer();
    mixerLife = mixer->LifeToken();
  }
  return mixerLife.expired() ? nullptr : mixer;
}

void AudioSource::Prune() const {
  Mixer* m = GetMixer();
  std::erase_if(shots, [m](const Shot& s) { return !m || !m->IsActive(s.id); });
}

void AudioSource::Play() {
  Mixer* m = GetMixer();
  if (!m) return;
  m->Stop(voice);
  voice = m->Play(clip, volume, loop);
  paused = false;
}

void AudioSource::StopAll() {
  // Only a mixer we already use: a source going away must not create one.
  if (!mixer || mixerLife.expired()) return;
  mixer->Stop(voice);
  for (const Shot& s : shots) mixer->Stop(s.id);
  voice = 0;
  shots.clear();
  paused = false;
}

void AudioSource::Stop() {
  StopAll();
}

void AudioSource::Pause() {
  Mixer* m = GetMixer();
  if (!m) return;
  Prune();
  m->Pause(voice);
  for (const Shot& s : shots) m->Pause(s.id);
  paused = true;
}

void AudioSource::UnPause() {
  Mixer* m = GetMixer();
  if (!m || !paused) return;
  Prune();
  m->Resume(voice);
  for (const Shot& s : shots) m->Resume(s.id);
  paused = false;
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
  Mixer* m = GetMixer();
  if (!m || !oneShot) return;
  ++oneShotCounts[oneShot.get()];
  Prune();
  float scale = std::isfinite(volumeScale) ? std::max(volumeScale, 0.0f) : 0.0f;
  Mixer::VoiceId id = m->Play(oneShot, volume * scale, false);
  if (id == 0) return;
  // A one-shot started while the source is paused waits with the rest.
  if (paused) m->Pause(id);
  shots.push_back({id, scale});
}

void AudioSource::SetLoop(bool value) {
  loop = value;
  if (Mixer* m = GetMixer()) m->SetLoop(voice, loop);
}

void AudioSource::SetVolume(float value) {
  volume = std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
  Mixer* m = GetMixer();
  if (!m) return;
  m->SetVolume(voice, volume);
  Prune();
  for (const Shot& s : shots) m->SetVolume(s.id, volume * s.scale);
}

bool AudioSource::IsPlaying() const {
  Mixer* m = GetMixer();
  return m && voice != 0 && m->IsActive(voice) && !m->IsPaused(voice);
}

float AudioSource::Time() const {
  Mixer* m = GetMixer();
  return m && voice != 0 ? static_cast<float>(m->Position(voice)) : 0.0f;
}

void AudioSource::SetTime(float seconds) {
  if (Mixer* m = GetMixer()) m->Seek(voice, seconds);
}

}  // namespace engine
