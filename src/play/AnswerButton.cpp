#include "play/AnswerButton.h"

#include "engine/Widgets.h"

namespace zolvani {

void AnswerButton::Awake() {
  // The buttons share one type, so the press is bound here rather than by name in the scene file.
  if (auto* button = GetObject().GetComponent<engine::Button>())
    button->onClickListener = [this] { OnClick(); };
}

void AnswerButton::OnClick() {
  if (!manager || !Accepts(*manager)) return;
  engine::Object* label = GetObject().FindChild("Text");
  auto* text = label ? label->GetComponent<engine::Text>() : nullptr;
  manager->JudgeAnswer(text ? text->text : std::string(), GetObject());
}

}  // namespace zolvani
