// The lane against the music as heard, at the moment each frame is presented: the game runs in a
// window (its own loop, in this process) and plays a stage by itself, while this program stamps
// every call of the sound device and every present, keeps what the device was given, reads back
// the lane's row of each frame before it is presented and finds the ice cream in it. Afterwards it
// finds where the music starts in the device's stream (by its samples), and for each frame compares
// the lane time shown with the music position the device was playing at the present.
//
// The device is either one of ours on a thread, at the nominal rate times --rate, or SDL's own
// (--sdl-device: whatever SDL_AUDIODRIVER names; the dummy and disk drivers keep a rate of their
// own). What is heard is read off the device's own calls, never off the wall clock.
//
// Usage: zolvani_lane [--rate F] [--sdl-device] [--renderer KIND] [--window WxH] [--music N]
//                     [--seconds S]
// Prints one line of JSON: median and worst gap in ms (lane minus music; negative: the lane is
// behind), frames measured, the device's measured rate, how well the music matched, the furthest a
// present came from when it was expected, and the most the whole-pixel drawing of the lane moves it.
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/App.h"
#include "app/LaneMark.h"
#include "engine/Engine.h"
#include "engine/SteadyClock.h"
#include "engine/audio/AudioClip.h"

namespace {

constexpr int RATE = engine::AudioClip::RATE;
constexpr int BUFFER = 512;

// One call of the device: when, and the frames it had been given before.
struct Call {
  double at;
  int64_t framesBefore;
};

// Everything the device was given, and when.
struct Stream {
  std::mutex mutex;
  std::vector<Call> calls;     // the device's calls as the callback saw them
  std::vector<Call> schedule;  // our own device: when each buffer was due (a steady clock)
  std::vector<float> mono;
  int64_t frames = 0;
};

// A sound device of our own: calls every BUFFER frames of a clock `rate` times the nominal one.
class ThreadDevice {
 public:
  ThreadDevice(zolvani::AppProbe::Render render, double rate, Stream& stream)
      : render(std::move(render)), rate(rate), stream(stream) {
    worker = std::thread([this] { Loop(); });
  }
  ~ThreadDevice() {
    stop = true;
    worker.join();
  }
  ThreadDevice(const ThreadDevice&) = delete;
  ThreadDevice& operator=(const ThreadDevice&) = delete;

 private:
  void Loop() {
    std::vector<float> out(2 * BUFFER);
    const double period = BUFFER / (RATE * rate);
    double due = engine::SteadySeconds();
    int64_t given = 0;
    while (!stop) {
      {
        std::lock_guard lock(stream.mutex);
        stream.schedule.push_back({due, given});
      }
      render(out.data(), BUFFER);
      given += BUFFER;
      due += period;
      const double wait = due - engine::SteadySeconds();
      if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    }
  }
  zolvani::AppProbe::Render render;
  double rate;
  Stream& stream;
  std::atomic<bool> stop{false};
  std::thread worker;
};

// One frame's lane: the ice cream measured, and when it was presented.
struct Sample {
  double presentedAt = 0;
  double laneTime = 0;     // as the engine placed the ice cream
  double pixelOffset = 0;  // its drawn right edge minus where that position puts it
  double pixelsPerSecond = 0;
  double expectedAt = 0;  // when the game expected the present
  bool measured = false;
};

// The music position the device was playing at `t`: it plays the buffer before the one it is
// asked for, from one call to the next. Negative when `t` is outside the calls.
double HeardFrame(const std::vector<Call>& calls, double t) {
  auto next =
      std::upper_bound(calls.begin(), calls.end(), t, [](double v, const Call& c) { return v < c.at; });
  if (next == calls.begin() || next == calls.end() || next - calls.begin() < 2) return -1;
  const Call& now = *(next - 1);
  const Call& before = *(next - 2);
  const double share = (t - now.at) / (next->at - now.at);
  return static_cast<double>(before.framesBefore) +
         share * static_cast<double>(now.framesBefore - before.framesBefore);
}

// Where in the stream the music's frame 0 lies: its first sounding stretch matched against the
// stream, sample by sample (normalised correlation, so its volume does not matter).
int64_t FindMusic(const std::vector<float>& stream, const std::vector<float>& clip, int64_t from, int64_t to,
                  double& quality) {
  const int64_t clipFrames = static_cast<int64_t>(clip.size() / 2);
  int64_t first = 0;
  while (first < clipFrames && std::fabs(clip[2 * first] + clip[2 * first + 1]) < 1e-3f) ++first;
  constexpr int64_t WINDOW = 4096;
  if (first + WINDOW > clipFrames) return -1;
  std::vector<double> t(WINDOW);
  double tt = 0;
  for (int64_t i = 0; i < WINDOW; ++i) {
    t[i] = clip[2 * (first + i)] + clip[2 * (first + i) + 1];
    tt += t[i] * t[i];
  }
  const auto n = static_cast<int64_t>(stream.size());
  int64_t best = -1;
  quality = 0;
  for (int64_t at = std::max<int64_t>(0, from); at + WINDOW < n && at < to; ++at) {
    double ts = 0, ss = 0;
    for (int64_t i = 0; i < WINDOW; ++i) {
      ts += t[i] * stream[at + i];
      ss += stream[at + i] * stream[at + i];
    }
    const double r = ss > 0 ? ts / std::sqrt(tt * ss) : 0;
    if (r > quality) quality = r, best = at;
    // The first place that matches: a piece may repeat its opening soon after.
    if (quality > 0.99 && r < quality - 0.05) break;
  }
  return best < 0 ? -1 : best - first;
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::nth_element(v.begin(), v.begin() + static_cast<ptrdiff_t>(v.size() / 2), v.end());
  return v[v.size() / 2];
}

int Fail(const std::string& why) {
  std::fprintf(stderr, "zolvani_lane: %s\n", why.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  double rate = 1;
  bool sdlDevice = false;
  std::string renderer = "software", window = "720x1280";
  int music = 0;
  double seconds = 12;
  std::string trace;  // one line a frame: when presented, the gap, the pixel offset
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    if (a == "--rate")
      rate = std::atof(value().c_str());
    else if (a == "--sdl-device")
      sdlDevice = true;
    else if (a == "--renderer")
      renderer = value();
    else if (a == "--window")
      window = value();
    else if (a == "--music")
      music = std::atoi(value().c_str());
    else if (a == "--trace")
      trace = value();
    else if (a == "--seconds")
      seconds = std::atof(value().c_str());
    else
      return Fail("unknown option " + a);
  }
  if (!(rate > 0.5 && rate < 2)) return Fail("--rate: a factor near 1");

  const auto data = std::filesystem::temp_directory_path() / ("zolvani-lane-" + std::to_string(getpid()));
  std::filesystem::create_directories(data);

  Stream stream;
  stream.mono.reserve(static_cast<size_t>((seconds + 20) * RATE * 1.2));
  std::vector<Sample> samples;
  samples.reserve(static_cast<size_t>((seconds + 20) * 120));
  Sample pending;
  double playSince = -1;  // when the stage's play began (the first frame in play)
  std::vector<uint32_t> row;

  zolvani::AppProbe probe;
  probe.audio = [&stream](double calledAt, const float* out, int frames) {
    std::lock_guard lock(stream.mutex);
    stream.calls.push_back({calledAt, stream.frames});
    if (stream.mono.size() + static_cast<size_t>(frames) <= stream.mono.capacity())
      for (int f = 0; f < frames; ++f) stream.mono.push_back(out[2 * f] + out[2 * f + 1]);
    stream.frames += frames;
  };
  if (!sdlDevice)
    probe.device = [&](zolvani::AppProbe::Render render) -> std::shared_ptr<void> {
      return std::make_shared<ThreadDevice>(std::move(render), rate, stream);
    };
  probe.deviceBufferFrames = BUFFER;
  probe.drawn = [&](SDL_Renderer* sdl, engine::Engine& eng) {
    pending = {};
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(sdl, &ow, &oh);
    const zolvani::LaneMark mark = zolvani::FindLaneMark(eng, ow, oh);
    if (mark.playing && playSince < 0) playSince = engine::SteadySeconds();
    if (!mark.found) return;
    row.assign(static_cast<size_t>(ow), 0);
    SDL_Rect strip{0, mark.row, ow, 1};
    if (SDL_RenderReadPixels(sdl, &strip, SDL_PIXELFORMAT_ARGB8888, row.data(), ow * 4) != 0) return;
    const int edge = zolvani::DrawnRightEdge(mark, row.data(), ow);
    if (edge < 0) return;
    pending.measured = true;
    pending.expectedAt = eng.PresentAt();
    pending.laneTime = mark.laneTime;
    pending.pixelOffset = edge - mark.right;
    pending.pixelsPerSecond = mark.pixelsPerSecond;
  };
  probe.presented = [&](double at) {
    if (!pending.measured) return;
    pending.presentedAt = at;
    samples.push_back(pending);
    pending = {};
  };

  zolvani::AppOptions o;
  o.dataDir = data.string();
  o.renderer = renderer;
  if (std::sscanf(window.c_str(), "%dx%d", &o.windowWidth, &o.windowHeight) != 2) return Fail("--window WxH");
  o.autoplay = true;
  o.music = music;
  o.hasSeed = true;
  o.seed = 1;
  o.scene = "ModeBScene";
  // The countdown, then the seconds asked for.
  bool done = false;
  auto stopAfter = [&] { return playSince > 0 && engine::SteadySeconds() - playSince > seconds; };
  probe.goOn = [&] { return !(done = done || stopAfter()); };
  const int code = zolvani::Run(o, &probe);
  std::error_code ec;
  std::filesystem::remove_all(data, ec);
  if (code != 0) return Fail("the game stopped with " + std::to_string(code));

  // The music as rendered, to find it in the stream.
  std::string clipError;
  char* base = SDL_GetBasePath();
  const std::string clipPath =
      std::string(base ? base : "") + "assets/audio/Music_" + std::to_string(music) + ".ogg";
  SDL_free(base);
  auto clip = engine::AudioClip::Load(clipPath, false, clipError);
  if (!clip) return Fail(clipError);

  std::lock_guard lock(stream.mutex);
  const std::vector<Call>& clock = sdlDevice ? stream.calls : stream.schedule;
  if (clock.size() < 10 || samples.empty()) return Fail("no sound or no lane measured");
  // The play began at `playSince`; the music's first buffer follows within a few.
  const double startFrame = std::max(0.0, HeardFrame(stream.calls, playSince));
  double quality = 0;
  std::vector<float> played(static_cast<size_t>(clip->Frames()) * 2);
  for (size_t i = 0; i < played.size(); ++i) played[i] = clip->Sample(i);
  const int64_t musicAt = FindMusic(stream.mono, played, static_cast<int64_t>(startFrame) - RATE / 2,
                                    static_cast<int64_t>(startFrame) + RATE, quality);
  if (musicAt < 0 || quality < 0.9)
    return Fail("the music was not found in the device's stream (best match " + std::to_string(quality) +
                " near frame " + std::to_string(startFrame) + " of " + std::to_string(stream.mono.size()) +
                ")");

  std::vector<double> offsets;
  for (const Sample& s : samples) offsets.push_back(s.pixelOffset);
  const double offset = Median(offsets);
  std::vector<double> gaps;
  double worst = 0, latest = 0, roundingWorst = 0;
  FILE* traceFile = trace.empty() ? nullptr : std::fopen(trace.c_str(), "w");
  for (const Sample& s : samples) {
    const double heard = HeardFrame(clock, s.presentedAt);
    if (heard < 0) continue;
    const double musicTime = (heard - static_cast<double>(musicAt)) / RATE;
    if (musicTime < 0.5) continue;  // the first heard position is taken as it comes
    const double shown = s.laneTime + (s.pixelOffset - offset) / s.pixelsPerSecond;
    const double gap = shown - musicTime;
    gaps.push_back(gap);
    latest = std::max(latest, std::fabs(s.presentedAt - s.expectedAt));
    roundingWorst = std::max(roundingWorst, std::fabs(s.pixelOffset - offset) / s.pixelsPerSecond);
    if (traceFile)
      std::fprintf(traceFile, "%.4f %.2f %.2f %.1f\n", s.presentedAt - samples.front().presentedAt,
                   gap * 1000, s.pixelOffset - offset, s.pixelsPerSecond);
    if (std::fabs(gap) > std::fabs(worst)) worst = gap;
  }
  if (traceFile) std::fclose(traceFile);
  if (gaps.size() < 20) return Fail("too few frames measured (" + std::to_string(gaps.size()) + ")");
  const double span = clock.back().at - clock.front().at;
  const double measuredRate =
      span > 0 ? static_cast<double>(clock.back().framesBefore - clock.front().framesBefore) / span : 0;
  std::vector<double> sizes;
  for (double g : gaps) sizes.push_back(std::fabs(g));
  std::sort(sizes.begin(), sizes.end());
  const double p99 = sizes[std::min(sizes.size() - 1, sizes.size() * 99 / 100)];
  std::printf(
      "{\"median_ms\": %.2f, \"worst_ms\": %.2f, \"p99_ms\": %.2f, \"frames\": %zu, "
      "\"device_rate\": %.0f, \"match\": %.3f, \"present_off_ms\": %.1f, \"rounding_ms\": %.1f}\n",
      Median(gaps) * 1000, worst * 1000, p99 * 1000, gaps.size(), measuredRate, quality, latest * 1000,
      roundingWorst * 1000);
  return 0;
}
