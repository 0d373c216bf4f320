#pragma once
#include <functional>
#include <string>

#include "engine/Object.h"
#include "engine/Tween.h"

namespace zolvani {

class AbstractGameManager;

// The popups of the play modes (the combo count, the cheer): built once when the scene starts,
// restarted on demand. Each start shows the label at full size, floats it 70 units up over 0.6 s,
// hides it and puts it back where it started; a restart during a popup starts it over.
class Popup {
 public:
  static constexpr float RISE = 70.0f;
  static constexpr float SECONDS = 0.6f;

  // The popup on `label`: paused, kept after completing, dying with `owner`; the label is hidden
  // until the first start. `before` runs first at every start.
  static engine::TweenPtr Build(engine::Object& label, engine::Object& owner,
                                std::function<void()> before = {});
  // The combo popup on `label`, handed to the manager, whose combo counter starts it.
  static void BuildCombo(AbstractGameManager& manager, engine::Object& label);
  // The cheer popup on `label`: every start first sets the label to a new `text()`.
  static engine::TweenPtr BuildCheer(engine::Object& label, engine::Object& owner,
                                     std::function<std::string()> text);
};

}  // namespace zolvani
