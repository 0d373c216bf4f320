// The game's own scenes, headless: logic per frame of a rhythm stage with many ice creams (every
// frame timed, so the median and the 99th percentile are reported), and one software-drawn frame
// of each scene at 720 x 1280. Run by bench/run; alone: zolvani_bench --benchmark_filter=Stage.
#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/RegisterGameTypes.h"
#include "core/SettingsData.h"
#include "engine/Engine.h"
#include "platform/HeadlessCanvas.h"
#include "platform/HeadlessDevice.h"
#include "platform/Renderer.h"
#include "platform/Viewport.h"
#include "rhythm/Autoplay.h"

namespace {

using Clock = std::chrono::steady_clock;

// A temporary folder of content laid over the game's: a chart with `targets` ice creams.
class Content {
 public:
  explicit Content(int targets) {
    std::string pattern = (std::filesystem::temp_directory_path() / "zolvani-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) dir = pattern;
    std::filesystem::create_directories(dir + "/JustPoint");
    std::ofstream chart(dir + "/JustPoint/Music_0.txt");
    // Every 0.25 s from 3 s: a dense stage, as dense as any chart's fastest passage.
    for (int i = 0; i < targets; ++i) chart << (i ? "," : "") << 3.0 + 0.25 * i;
  }
  ~Content() {
    std::error_code ec;
    if (!dir.empty()) std::filesystem::remove_all(dir, ec);
  }
  const std::string& Dir() const { return dir; }

 private:
  std::string dir;
};

// The game headless on a fresh data folder, with the chart of `content` if given.
struct Game {
  explicit Game(const Content* content) {
    std::string data = (std::filesystem::temp_directory_path() / "zolvani-bench-data-XXXXXX").string();
    if (mkdtemp(data.data())) dataDir = data;
    engine = std::make_unique<engine::Engine>(std::make_unique<platform::HeadlessDevice>(dataDir, "ja"));
    if (content) engine->GetResources().AddRoot(content->Dir());
    engine->GetResources().AddRoot(ZOLVANI_ASSETS_DIR);
    if (char* base = SDL_GetBasePath()) {
      engine->GetResources().AddRoot(std::string(base) + "assets");
      SDL_free(base);
    }
    engine->GetRandom().Seed(1);
    engine->OpenPrefs(dataDir + "/prefs.sqlite3");
    zolvani::SettingsData::ResetForTests();
    zolvani::RegisterGameTypes(engine->GetRegistry());
  }
  ~Game() {
    engine.reset();
    zolvani::SettingsData::ResetForTests();
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
  }
  std::string dataDir;
  std::unique_ptr<engine::Engine> engine;
};

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5))];
}

long CountObjects(engine::Engine& e) {
  long n = 0;
  e.VisitDrawable([&](engine::Object&) { ++n; });
  return n;
}

// Logic of a stage with state.range(0) ice creams, played by the autoplayer: every frame after the
// countdown, until the last ice cream has passed or a minute of play.
void StageLogic(benchmark::State& state) {
  const int targets = static_cast<int>(state.range(0));
  Content content(targets);
  std::vector<double> frames;
  long objects = 0;
  for (auto _ : state) {
    Game game(&content);
    zolvani::Autoplay::Options options;
    options.music = 0;
    options.quizType = 1;
    options.print = [](const std::string&) {};
    zolvani::Autoplay player(options);
    player.Prepare();
    if (!game.engine->LoadSceneNow("ModeBScene")) {
      state.SkipWithError(game.engine->LastError().c_str());
      return;
    }
    const float dt = 1.0f / 60;
    for (int i = 0; i < 180; ++i) {  // the countdown
      game.engine->Frame(dt);
      player.AfterFrame();
    }
    objects = CountObjects(*game.engine);
    const int playFrames = std::min(3600, static_cast<int>((targets * 0.25 + 1.0) / dt));
    for (int i = 0; i < playFrames; ++i) {
      auto t0 = Clock::now();
      game.engine->Frame(dt);
      player.AfterFrame();
      frames.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
  }
  state.counters["median_us"] = Percentile(frames, 0.5);
  state.counters["p99_us"] = Percentile(frames, 0.99);
  state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(StageLogic)->Arg(200)->Arg(5000)->Iterations(1)->Unit(benchmark::kMillisecond);

// One frame of a scene drawn in software at 720 x 1280, after its opening animations; the median of
// 200 whole draws, and of 200 that draw only what changed (as a window does). The stage is drawn in
// play, its ice creams moving.
void SceneDraw(benchmark::State& state, const std::string& scene) {
  SDL_Init(0);
  TTF_Init();
  std::vector<double> draws, changed;
  {
    Content content(200);
    Game game(&content);
    zolvani::Autoplay::Options options;
    options.music = 0;
    options.print = [](const std::string&) {};
    zolvani::Autoplay player(options);
    if (scene == "ModeBScene") player.Prepare();
    if (!game.engine->LoadSceneNow(scene)) {
      state.SkipWithError(game.engine->LastError().c_str());
      TTF_Quit();
      SDL_Quit();
      return;
    }
    platform::HeadlessCanvas canvas(720, 1280);
    platform::Renderer renderer(canvas.Renderer(), game.engine->GetResources(), {});
    auto view = platform::Viewport::Fit(720, 1280);
    const float dt = 1.0f / 60;
    for (int i = 0; i < 240; ++i) {
      game.engine->Frame(dt, [&] { renderer.Draw(*game.engine, view); });
      if (scene == "ModeBScene") player.AfterFrame();
    }
    for (auto _ : state) {
      // Whole frames, then as the window draws them: only what changed since the last frame.
      for (bool partial : {false, true}) {
        renderer.SetPartial(partial);
        for (int i = 0; i < 200; ++i) {
          game.engine->Frame(dt, [&] {
            auto t0 = Clock::now();
            renderer.Draw(*game.engine, view);
            (partial ? changed : draws)
                .push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
          });
          if (scene == "ModeBScene") player.AfterFrame();
        }
      }
    }
  }
  state.counters["median_us"] = Percentile(draws, 0.5);
  state.counters["changed_us"] = Percentile(changed, 0.5);
  TTF_Quit();
  SDL_Quit();
}

// Every scene the game ships.
const int registered = [] {
  std::vector<std::string> names;
  std::error_code ec;
  for (auto& f : std::filesystem::directory_iterator(std::string(ZOLVANI_ASSETS_DIR) + "/scenes", ec))
    if (f.path().extension() == ".json") names.push_back(f.path().stem().string());
  std::sort(names.begin(), names.end());
  for (auto& name : names)
    benchmark::RegisterBenchmark(("SceneDraw/" + name).c_str(), SceneDraw, name)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
  return 0;
}();

}  // namespace
