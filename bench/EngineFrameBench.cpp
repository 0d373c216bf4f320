// One engine frame with N moving, tweened objects (200 and 5000) and two trigger areas: the shape of
// a busy rhythm stage, and of one far busier. Run: build/release/zolvani_bench (the median of five
// repetitions is reported).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/Engine.h"
#include "engine/Widgets.h"
#include "platform/HeadlessDevice.h"

namespace {

void EngineFrame(benchmark::State& state) {
  engine::Engine eng(
      std::make_unique<platform::HeadlessDevice>(std::filesystem::temp_directory_path().string()));
  auto& tweens = eng.GetTweens();
  for (int i = 0; i < 2; ++i) {
    auto& area = eng.CreateObject("Area" + std::to_string(i));
    area.SetLocalPosition({i * 2.0f - 1.0f, 0, 0});
    auto& c = eng.AddComponent<engine::Collider2D>(area);
    c.size = {0.8f, 0.8f};
  }
  const int movers = static_cast<int>(state.range(0));
  for (int i = 0; i < movers; ++i) {
    auto& o = eng.CreateObject("Mover" + std::to_string(i));
    o.SetLocalPosition({static_cast<float>(i % 20) * 0.5f, static_cast<float>(i / 20) * 0.3f - 1.5f, 0});
    auto& c = eng.AddComponent<engine::Collider2D>(o);
    c.shape = engine::Collider2D::Shape::CIRCLE;
    c.radius = 0.2f;
    c.isTrigger = false;  // like the ice creams: they meet the areas, not each other
    auto& img = eng.AddComponent<engine::Image>(o);
    img.color = {255, 200, 100, 255};
    auto seq = tweens.Sequence();
    seq->Append(tweens.MoveX(o, -5.0f, 4.0f));
    seq->SetLoops(-1).SetLink(o);
    seq->Play();
  }
  eng.Frame(1.0f / 60);
  for (auto _ : state) eng.Frame(1.0f / 60);
}
BENCHMARK(EngineFrame)
    ->Arg(200)
    ->Arg(5000)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
