// A rhythm stage played in real time against a sound device of our own on its own thread, with one
// 0.5 s stall of the main loop in the middle: how far the lane gets from the music as heard.
// Run: build/release/zolvani_bench --benchmark_filter=StageClock (counters in milliseconds).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "app/FrameClock.h"
#include "app/RegisterGameTypes.h"
#include "core/Music.h"
#include "core/SettingsData.h"
#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Mixer.h"
#include "platform/HeadlessDevice.h"
#include "play/TargetPoint.h"
#include "rhythm/GameManager.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int BUFFER = 512;
constexpr int RATE = engine::Mixer::RATE;

double Seconds(Clock::time_point t, Clock::time_point origin) {
  return std::chrono::duration<double>(t - origin).count();
}

// Music whose samples tell where they are: the left channel is the position as a share of the
// clip, the right a constant, so their ratio survives any volume.
std::shared_ptr<engine::AudioClip> PositionClip(double seconds) {
  const auto frames = static_cast<size_t>(seconds * RATE);
  std::vector<float> samples(2 * frames);
  for (size_t i = 0; i < frames; ++i) {
    samples[2 * i] = 0.5f * static_cast<float>(i) / static_cast<float>(frames);
    samples[2 * i + 1] = 0.5f;
  }
  return std::make_shared<engine::AudioClip>(std::move(samples), "position");
}

// A sound device on a thread of its own, at 48 kHz of the steady clock. It plays the buffer before
// the one it last rendered, and notes when each buffer starts to sound and where in the music.
class ThreadDevice {
 public:
  ThreadDevice(engine::Mixer& mixer, double clipFrames, Clock::time_point origin)
      : mixer(mixer), clipFrames(clipFrames), origin(origin) {
    mixer.SetDeviceBufferFrames(BUFFER);
    worker = std::thread([this] { Loop(); });
  }
  ~ThreadDevice() {
    stop = true;
    worker.join();
  }
  // The music as heard at `t` seconds, or negative before it sounds.
  double Heard(double t) {
    std::lock_guard lock(mutex);
    while (played.size() > 1 && played[1].first <= t) played.pop_front();
    if (played.empty() || played.front().first > t) return -1;
    return played.front().second + (t - played.front().first);
  }

 private:
  void Loop() {
    std::vector<float> out(2 * BUFFER);
    auto next = Clock::now();
    while (!stop) {
      mixer.Render(out.data(), BUFFER);
      // This buffer sounds once the one before it has played.
      const double startsAt = Seconds(next, origin) + static_cast<double>(BUFFER) / RATE;
      if (out[1] > 1e-4f) {
        std::lock_guard lock(mutex);
        played.emplace_back(startsAt, out[0] / out[1] * clipFrames / RATE);
      }
      next += std::chrono::nanoseconds(static_cast<long long>(1e9 * BUFFER / RATE));
      std::this_thread::sleep_until(next);
    }
  }
  engine::Mixer& mixer;
  double clipFrames;
  Clock::time_point origin;
  std::mutex mutex;
  std::deque<std::pair<double, double>> played;  // (when it starts to sound, music seconds)
  std::atomic<bool> stop{false};
  std::thread worker;
};

void StageClockRealTime(benchmark::State& state) {
  const auto root = std::filesystem::temp_directory_path() / "zolvani-stage-clock-bench";
  std::filesystem::create_directories(root / "JustPoint");
  std::filesystem::create_directories(root / "Music");
  std::filesystem::create_directories(root / "data");
  std::vector<float> beats;
  std::string chart;
  for (float t = 2.0f; t < 12.0f; t += 0.5f) {
    beats.push_back(t);
    chart += (chart.empty() ? "" : ",") + std::to_string(t);
  }
  std::ofstream(root / "JustPoint" / "Music_0.txt") << chart;
  // The rendered music sits beside the executable; its clip is swapped for one that tells its place.
  const auto rendered = std::filesystem::canonical("/proc/self/exe").parent_path() / "assets";
  std::ofstream(root / "Music" / "Music_0.json")
      << R"({ "name": "Music_0", "audio": { "clip": "audio/Music_0.ogg", "stream": true },
              "components": [ { "type": "Music", "musicNo": "0", "musicName": "Bench" } ] })";

  for (auto _ : state) {
    engine::Engine eng(std::make_unique<platform::HeadlessDevice>((root / "data").string()));
    eng.GetResources().AddRoot(root.string());
    eng.GetResources().AddRoot(ZOLVANI_ASSETS_DIR);
    eng.GetResources().AddRoot(rendered.string());
    eng.OpenPrefs((root / "data" / "prefs.sqlite3").string());
    zolvani::RegisterGameTypes(eng.GetRegistry());
    zolvani::SettingsData::Entity().selectedMusicNo = 0;
    zolvani::SettingsData::Entity().selectedQuizType = 1;
    if (!eng.LoadSceneNow(zolvani::GameManager::SCENE_NAME)) {
      state.SkipWithError(eng.LastError().c_str());
      return;
    }
    eng.Frame(1.0f / 60);
    auto* piece = eng.FindComponent<zolvani::Music>();
    auto* source = piece ? piece->GetObject().GetComponent<engine::AudioSource>() : nullptr;
    if (!source) {
      state.SkipWithError("no music object on the stage");
      return;
    }
    source->clip = PositionClip(20);
    source->SetLoop(false);
    const double clipFrames = static_cast<double>(source->clip->Frames());

    const auto origin = Clock::now();
    ThreadDevice device(eng.GetMixer(), clipFrames, origin);
    engine::Object* row = eng.Find("TargetPointRow");
    const float justX = eng.Find("JustPoint")->WorldPosition().x;
    double largest = 0, sum = 0, last = 0, longestFrame = 0;
    long samples = 0;
    bool stalled = false;
    auto frameAt = origin;
    using Status = zolvani::AbstractGameManager::GAME_STATUS;
    auto* gm = eng.FindComponent<zolvani::GameManager>();
    while (gm && gm->GetGameStatus() != Status::RESULT && Seconds(Clock::now(), origin) < 30) {
      const double now = Seconds(Clock::now(), origin);
      const double heard = device.Heard(now);
      if (!stalled && heard > 7.1) {  // between two beats
        stalled = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
      }
      const double wall = Seconds(Clock::now(), origin);
      eng.Frame(zolvani::FrameClock::Step(wall - last, eng.AppPaused()));
      // A frame of play that takes long (a store commit waiting for the disk, work done in place)
      // leaves the lane where it was for as long; the frame that ends play may save.
      if (gm->GetGameStatus() == Status::PLAY)
        longestFrame = std::max(longestFrame, Seconds(Clock::now(), origin) - wall);
      last = wall;
      const double heardNow = device.Heard(Seconds(Clock::now(), origin));
      for (const auto& child : row->Children()) {
        auto* point = child->Destroyed() ? nullptr : child->GetComponent<zolvani::TargetPoint>();
        if (!point || point->Collapsed() || heardNow < 0) continue;
        const double lane =
            beats[static_cast<size_t>(point->Index())] - (child->WorldPosition().x - justX) / 2.0;
        const double gap = std::fabs(lane - heardNow);
        largest = std::max(largest, gap);
        sum += gap;
        ++samples;
        break;
      }
      frameAt += std::chrono::microseconds(16667);
      std::this_thread::sleep_until(frameAt);
      if (Clock::now() > frameAt + std::chrono::milliseconds(100)) frameAt = Clock::now();
    }
    state.counters["largest_gap_ms"] = largest * 1000;
    state.counters["longest_frame_ms"] = longestFrame * 1000;
    state.counters["mean_gap_ms"] = samples ? sum / static_cast<double>(samples) * 1000 : 0;
  }
  std::filesystem::remove_all(root);
}
BENCHMARK(StageClockRealTime)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
