#include "rhythm/OptionController.h"

#include "engine/Engine.h"
#include "engine/Widgets.h"
#include "managers/AbstractGameManager.h"

namespace zolvani {

void OptionController::Awake() {
  auto& eng = engine::Engine::Get();
  const std::string& scene = eng.ActiveSceneName();
  if (scene == "ModeAScene" || scene == "ModeBScene")
    if (engine::Object* o = eng.Find("GameManager")) manager = o->GetComponent<AbstractGameManager>();
  // Two buttons share this type, so the press is bound here rather than by name in the scene file.
  if (auto* button = GetObject().GetComponent<engine::Button>())
    button->onClickListener = [this] { OnClick(); };
}

void OptionController::OnClick() {
  if (!manager || manager->GetGameStatus() != AbstractGameManager::GAME_STATUS::PLAY) return;
  engine::Object* label = GetObject().FindChild("Text");
  auto* text = label ? label->GetComponent<engine::Text>() : nullptr;
  manager->JudgeAnswer(text ? text->text : std::string(), GetObject());
}

}  // namespace zolvani
