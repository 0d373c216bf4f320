#include "tutorial/OptionControllerTutorial.h"

#include "engine/Engine.h"
#include "engine/Widgets.h"
#include "tutorial/TutorialManager.h"

namespace zolvani {

void OptionControllerTutorial::Awake() {
  if (engine::Object* o = engine::Engine::Get().Find(TutorialManager::OBJECT_NAME))
    manager = o->GetComponent<TutorialManager>();
  // Both buttons share this type, so the press is bound here rather than by name in the scene file.
  if (auto* button = GetObject().GetComponent<engine::Button>())
    button->onClickListener = [this] { OnClick(); };
}

void OptionControllerTutorial::OnClick() {
  if (!manager) return;
  engine::Object* label = GetObject().FindChild("Text");
  auto* text = label ? label->GetComponent<engine::Text>() : nullptr;
  manager->JudgeAnswer(text ? text->text : std::string(), GetObject());
}

}  // namespace zolvani
