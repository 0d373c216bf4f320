#include "screens/LoadingManager.h"

#include "engine/Engine.h"
#include "engine/Widgets.h"
#include "text/LocalizeManager.h"

namespace zolvani {

namespace {

constexpr int TEXT_STEPS = 5;  // four texts, then the step in which the cycle starts over

}  // namespace

std::string LoadingManager::TextAt(float t, float c) {
  const std::string& base = LocalizeManager::GetText("nowLoadingText");
  for (int dots = 0; dots < TEXT_STEPS - 1; ++dots)
    if (t <= c * static_cast<float>(dots + 1) / TEXT_STEPS)
      return base + std::string(static_cast<size_t>(dots), '.');
  return "";
}

void LoadingManager::Start() {
  auto& eng = engine::Engine::Get();
  loadingText->text = TextAt(0, cycle);
  async = eng.LoadSceneAsync(NEXT_SCENE);
  async->allowSceneActivation = false;
}

void LoadingManager::Update() {
  auto& eng = engine::Engine::Get();
  time += eng.DeltaTime();
  const std::string text = TextAt(time, cycle);
  if (!text.empty()) {
    loadingText->text = text;
  } else {
    // Past the last text, however far a long frame carried the time: the cycle starts over.
    time = 0;
  }
  if (!async) return;
  if (async->failed) {
    // Music select cannot be built (the engine has said why): back to the title rather than an
    // endless loading screen.
    if (!fellBack) fellBack = eng.LoadScene(FALLBACK_SCENE);
    return;
  }
  if (async->progress >= READY_PROGRESS && !isDone) {
    isDone = true;
    auto load = async;
    auto sequence = eng.GetTweens().Sequence();
    sequence->AppendInterval(waitSec);
    sequence->AppendCallback([load] { load->allowSceneActivation = true; });
    sequence->SetLink(GetObject());
    sequence->Play();
  }
}

}  // namespace zolvani
