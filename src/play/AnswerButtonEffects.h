#pragma once
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Tween.h"

namespace zolvani {

// The answer buttons' reactions, the same in every play mode: the button of a right answer bounces,
// that of a wrong one shakes. Both buttons of the pair rest at REST_SCALE, so they never differ in
// size outside their own effect, and a shake always centres on where the layout put the button, so
// shakes started one on another cannot walk it away.
class AnswerButtonEffects {
 public:
  static constexpr float REST_SCALE = 0.9f;
  static constexpr float BOUNCE_SECONDS = 0.5f;
  static constexpr float SHAKE_SECONDS = 1.0f;
  static constexpr float SHAKE_STRENGTH = 4.0f;
  static constexpr int SHAKE_VIBRATO = 10;
  static constexpr float SHAKE_RANDOMNESS = 90.0f;

  // Takes the pair: each button is set to its resting size, and its present position becomes the
  // centre of its shakes. A button that was never attached is taken on at its first effect.
  void Attach(const std::vector<engine::Object*>& buttons);
  // Scale to 1 over 0.5 s with an elastic ease-out, then back to the resting size at once.
  void Bounce(engine::Object& button);
  // Shake the anchored position for 1 s, strength 4, vibrato 10, randomness 90, fading out.
  void Shake(engine::Object& button);

 private:
  struct Effects {
    engine::Handle button;
    engine::Vec3 home;
    engine::TweenPtr bounce, shake;
  };
  Effects& Of(engine::Object& button);
  std::vector<Effects> effects;
};

}  // namespace zolvani
