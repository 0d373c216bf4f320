/*
 * Keeps one record per button, with its home position and its current tweens, and both effects
 * look it up through Of. Each effect stops the earlier tween of its own kind before storing the
 * new one, so a bounce and a shake can overlap on one button.
 */
#include "play/AnswerButtonEffects.h"

#include "engine/Engine.h"

namespace zolvani {

namespace {

void Stop(engine::TweenPtr& tween) {
  if (tween && tween->IsActive()) tween->Kill();
  tween.reset();
}

}  // namespace

void AnswerButtonEffects::Attach(const std::vector<engine::Object*>& buttons) {
  for (engine::Object* button : buttons)
    if (button) {
      Of(*button);
      button->SetLocalScale({REST_SCALE, REST_SCALE, REST_SCALE});
    }
}

AnswerButtonEffects::Effects& AnswerButtonEffects::Of(engine::Object& button) {
  // Records of buttons that no longer exist go first. The reference returned points into the
  // vector, so another call can invalidate it.
  std::erase_if(effects, [](const Effects& e) { return !e.button; });
  for (auto& e : effects)
    if (e.button.Get() == &button) return e;
  return effects.emplace_back(Effects{button.GetHandle(), button.LocalPosition(), nullptr, nullptr});
}

void AnswerButtonEffects::Bounce(engine::Object& button) {
  auto& tweens = engine::Engine::Get().GetTweens();
  Effects& e = Of(button);
  // A second bounce takes over from wherever the first one had got to.
  Stop(e.bounce);
  auto bounce = tweens.Scale(button, {1, 1, 1}, BOUNCE_SECONDS);
  bounce->SetEase(engine::Ease::OUT_ELASTIC);
  auto sequence = tweens.Sequence();
  sequence->Append(bounce);
  // The zero-length step runs after the elastic one, so the button snaps from 1 back to 0.9
  // instead of staying enlarged.
  sequence->Append(tweens.Scale(button, {REST_SCALE, REST_SCALE, REST_SCALE}, 0));
  sequence->SetLink(button);
  sequence->Play();
  e.bounce = sequence;
}

void AnswerButtonEffects::Shake(engine::Object& button) {
  auto& tweens = engine::Engine::Get().GetTweens();
  Effects& e = Of(button);
  // A shake measures its offsets from where the button stands when it begins: put it home first.
  Stop(e.shake);
  button.SetLocalPosition(e.home);
  auto shake = tweens.ShakeAnchorPos(button, SHAKE_SECONDS, SHAKE_STRENGTH, SHAKE_VIBRATO, SHAKE_RANDOMNESS,
                                     false, true);
  shake->SetLink(button);
  shake->Play();
  e.shake = shake;
}

}  // namespace zolvani
