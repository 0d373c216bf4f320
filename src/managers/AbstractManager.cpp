#include "managers/AbstractManager.h"

#include "engine/Engine.h"

namespace zolvani {

bool AbstractManager::MoveScene(const std::string& sceneName, std::function<void()> onFailed) {
  auto& eng = engine::Engine::Get();
  if (!eng.GetResources().FindTemplate("scenes/" + sceneName)) {
    eng.GetDevice().LogError("scene \"" + sceneName + "\" not found (scenes/" + sceneName + ".json)");
    StopFlash();
    if (onFailed) onFailed();
    return false;
  }
  auto sequence = eng.GetTweens().Sequence();
  sequence->AppendInterval(MOVE_SCENE_DELAY);
  sequence->AppendCallback([this, sceneName, onFailed = std::move(onFailed)] {
    // The engine logs why a scene does not load; this scene then stays, and so does its manager.
    if (engine::Engine::Get().LoadScene(sceneName)) return;
    StopFlash();
    if (onFailed) onFailed();
  });
  sequence->SetLink(GetObject());
  sequence->Play();
  return true;
}

void AbstractManager::FlashObject(engine::Object& object) {
  auto& tweens = engine::Engine::Get().GetTweens();
  auto sequence = tweens.Sequence();
  engine::Handle target = object.GetHandle();
  sequence->AppendCallback([target] {
    if (target) target->SetLocalScale({1, 1, 1});
  });
  sequence->AppendInterval(FLASH_INTERVAL);
  sequence->AppendCallback([target] {
    if (target) target->SetLocalScale({0, 0, 0});
  });
  sequence->AppendInterval(FLASH_INTERVAL);
  sequence->SetLoops(-1);
  sequence->SetAutoKill(false);
  sequence->SetLink(object);
  sequence->Restart();
  flashing = target;
  flashSequence = sequence;
}

void AbstractManager::StopFlash() {
  if (flashSequence) flashSequence->Kill();
  flashSequence.reset();
  if (engine::Object* o = flashing.Get()) o->SetLocalScale({1, 1, 1});
  flashing = engine::Handle();
}

}  // namespace zolvani
