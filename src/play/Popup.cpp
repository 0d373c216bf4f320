/*
 * Builds paused tween sequences that can be started again and again, with the label kept at zero
 * scale between runs. The combo and cheer popups share Build and differ in who holds the result
 * and what runs first.
 */
#include "play/Popup.h"

#include "engine/Engine.h"
#include "engine/Widgets.h"
#include "managers/AbstractGameManager.h"

namespace zolvani {

engine::TweenPtr Popup::Build(engine::Object& label, engine::Object& owner, std::function<void()> before) {
  auto& tweens = engine::Engine::Get().GetTweens();
  // The callbacks keep a handle and test it at each run, as the label may be gone by then.
  engine::Handle target = label.GetHandle();
  auto sequence = tweens.Sequence();
  if (before) sequence->AppendCallback(std::move(before));
  sequence->AppendCallback([target] {
    if (target) target->SetLocalScale({1, 1, 1});
  });
  sequence->Append(tweens.LocalMoveBy(label, {0, RISE, 0}, SECONDS));
  sequence->AppendCallback([target] {
    if (target) target->SetLocalScale({0, 0, 0});
  });
  // A move of no duration undoes the rise (+70, then -70), so repeated runs do not creep upwards.
  sequence->Append(tweens.LocalMoveBy(label, {0, -RISE, 0}, 0));
  sequence->Pause();
  sequence->SetAutoKill(false);
  sequence->SetLink(owner);
  label.SetLocalScale({0, 0, 0});
  return sequence;
}

void Popup::BuildCombo(AbstractGameManager& manager, engine::Object& label) {
  manager.SetComboPopup(label.GetHandle(), Build(label, manager.GetObject()));
}

engine::TweenPtr Popup::BuildCheer(engine::Object& label, engine::Object& owner,
                                   std::function<std::string()> text) {
  engine::Handle target = label.GetHandle();
  // `text` is called at every start, while the label is still hidden after a completed run.
  return Build(label, owner, [target, text = std::move(text)] {
    if (auto* shown = target ? target->GetComponent<engine::Text>() : nullptr) shown->text = text();
  });
}

}  // namespace zolvani
