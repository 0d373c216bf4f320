#include "rhythm/OptionController.h"

#include "engine/Engine.h"
#include "engine/Widgets.h"

namespace zolvani {

void OptionController::Awake() {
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
