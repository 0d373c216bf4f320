#include "screens/TimingManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/PrefsKeys.h"
#include "core/SettingsData.h"
#include "engine/Engine.h"
#include "engine/audio/Mixer.h"
#include "text/LocalizeManager.h"

namespace zolvani {

namespace {

engine::Engine& Eng() {
  return engine::Engine::Get();
}

std::string SignedMs(int ms) {
  return (ms > 0 ? "+" : "") + std::to_string(ms) + " ms";
}

constexpr float PULSE_SCALE = 1.3f;  // the mark's size on a click, easing back to 1
constexpr float PULSE_SECONDS = 0.25f;

}  // namespace

// ---- The taps -------------------------------------------------------------------------------------

bool TapTiming::Add(double seconds) {
  const double sinceFirst = seconds - firstBeat;
  if (sinceFirst < -beatSeconds / 2) return false;
  const long beat = std::lround(sinceFirst / beatSeconds);
  if (std::find(beats.begin(), beats.end(), beat) != beats.end()) return false;
  beats.push_back(beat);
  offsets.push_back(sinceFirst - static_cast<double>(beat) * beatSeconds);
  return true;
}

double TapTiming::MeanMs() const {
  if (offsets.empty()) return 0;
  double sum = 0;
  for (double o : offsets) sum += o;
  return 1000.0 * sum / static_cast<double>(offsets.size());
}

double TapTiming::SpreadMs() const {
  if (offsets.size() < 2) return 0;
  const double mean = MeanMs() / 1000.0;
  double squares = 0;
  for (double o : offsets) squares += (o - mean) * (o - mean);
  return 1000.0 * std::sqrt(squares / static_cast<double>(offsets.size() - 1));
}

// ---- The screen -----------------------------------------------------------------------------------

void TimingManager::Start() {
  // The clicks are what the player listens to: the title music waits until they go back.
  if (soundManager) soundManager->PauseMusic();
  const int stored = SettingsData::Entity().timingOffsetMs;
  currentText->text = LocalizeManager::GetText("timingCurrentText") + SignedMs(stored);
  Begin();
}

void TimingManager::Begin() {
  taps = TapTiming(FIRST_BEAT, BEAT_SECONDS);
  result = {};
  resultText->text = "";
  keepButton->SetActive(false);
  againButton->SetActive(false);
  tapButton->SetActive(true);
  Say("timingHiyokoText");
  ShowCount();
  clickTrack->SetVolume(SettingsData::Entity().SEVolume);
  clickTrack->Stop();
  clickTrack->Play();
  clock.Start();
  running = true;
}

void TimingManager::Say(const std::string& entry) {
  hiyokoText->text = LocalizeManager::GetText(entry);
}

void TimingManager::ShowCount() {
  tapCount->text = std::to_string(taps.Count()) + " / " + std::to_string(TAPS);
}

double TimingManager::HeardClickTime() const {
  // On the stage's own clock (the music as heard when this frame reaches the screen), so that the
  // offset measured here is the one the stage's judging needs. Without a device the frame clock stands in.
  const engine::Mixer& mixer = Eng().GetMixer();
  if (mixer.DeviceBufferFrames() <= 0 || !clickTrack->IsPlaying()) return -1;
  const double reported = clickTrack->Time();
  if (reported <= 0) return -1;
  return std::max(0.0, reported + mixer.HeardOffset(Eng().PresentAt()));
}

void TimingManager::Update() {
  if (!running) return;
  // At the device's own pace, as the stage's play clock runs.
  const engine::Mixer& mixer = Eng().GetMixer();
  const double pace = mixer.DeviceBufferFrames() > 0 ? mixer.DeviceRate() / engine::Mixer::RATE : 1.0;
  clock.Step(Eng().DeltaTime() * static_cast<float>(pace), HeardClickTime());
  // The mark swells on every click and eases back, so the eye has the beat as well as the ear.
  const double t = clock.Now() - FIRST_BEAT;
  if (t >= 0) {
    const long beat = static_cast<long>(std::floor(t / BEAT_SECONDS));
    const float since = static_cast<float>(t - static_cast<double>(beat) * BEAT_SECONDS);
    const float grow = since < PULSE_SECONDS ? 1 - since / PULSE_SECONDS : 0;
    const float s = 1 + (PULSE_SCALE - 1) * grow * grow;
    beatMark->SetLocalScale({s, s, 1});
  }
  // The click track ends: whoever has not tapped enough by then starts again.
  const double length = clickTrack->clip ? clickTrack->clip->Length() : 0;
  if ((!clickTrack->IsPlaying() || (length > 0 && clock.Now() > length)) && taps.Count() < TAPS) {
    running = false;
    Say("timingTooFewText");
    tapButton->SetActive(false);
    ShowAgain(false);
  }
}

void TimingManager::OnTap() {
  if (!running) return;
  if (!taps.Add(clock.Now())) return;
  ShowCount();
  if (taps.Count() >= TAPS) Finish();
}

void TimingManager::Finish() {
  running = false;
  clickTrack->Stop();
  result.done = true;
  result.spreadMs = taps.SpreadMs();
  result.offsetMs = PrefsKeys::ClampTimingOffset(static_cast<int>(std::lround(taps.MeanMs())));
  result.trusted = result.spreadMs <= TRUSTED_SPREAD_MS;
  char line[128];
  std::snprintf(line, sizeof line, "%s%s   %s±%.0f ms", LocalizeManager::GetText("timingMeanText").c_str(),
                SignedMs(result.offsetMs).c_str(), LocalizeManager::GetText("timingSpreadText").c_str(),
                result.spreadMs);
  resultText->text = line;
  Say(result.trusted ? "timingKeepText" : "timingWideText");
  tapButton->SetActive(false);
  keepButton->SetActive(result.trusted);
  ShowAgain(result.trusted);
}

void TimingManager::ShowAgain(bool besideKeep) {
  // Beside "Keep" when there is something to keep, else alone in the middle.
  engine::Vec3 at = againButton->LocalPosition();
  at.x = besideKeep ? -keepButton->LocalPosition().x : 0;
  againButton->SetLocalPosition(at);
  againButton->SetActive(true);
}

void TimingManager::OnKeep() {
  if (!result.done || !result.trusted) return;
  SettingsData::Entity().timingOffsetMs = result.offsetMs;
  if (Eng().HasPrefs()) {
    Eng().Prefs().SetInt(PrefsKeys::TIMING_OFFSET, result.offsetMs);
    Eng().Prefs().Save();
  }
  currentText->text = LocalizeManager::GetText("timingCurrentText") + SignedMs(result.offsetMs);
  Say("timingKeptText");
  keepButton->SetActive(false);
}

void TimingManager::OnAgain() {
  Begin();
}

void TimingManager::OnBack() {
  running = false;
  clickTrack->Stop();
  if (soundManager) soundManager->UnPauseMusic();
  Eng().LoadScene("Settings");
}

}  // namespace zolvani
