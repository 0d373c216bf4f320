#include "managers/AbstractManager.h"

#include "engine/Engine.h"

namespace zolvani {

void AbstractManager::MoveScene(const std::string& sceneName) {
  auto& tweens = engine::Engine::Get().GetTweens();
  auto sequence = tweens.Sequence();
  sequence->AppendInterval(MOVE_SCENE_DELAY);
  sequence->AppendCallback([sceneName] { engine::Engine::Get().LoadScene(sceneName); });
  sequence->Play();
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
}

}  // namespace zolvani
