#pragma once
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Tween.h"

namespace zolvani {

// The base of every screen's manager: leaving for another scene after the standard delay, and
// blinking the button that was pressed meanwhile.
class AbstractManager : public engine::Component {
 public:
  static constexpr float MOVE_SCENE_DELAY = 1.0f;
  static constexpr float FLASH_INTERVAL = 0.15f;

  // Loads `sceneName` one second from now, replacing this scene. Returns at once; callers guard
  // against asking twice. A scene that cannot be loaded (no file now, or a damaged one at the
  // moment of loading) must not strand the player: the reason is logged in one line, the blinking
  // button is put back as it was and `onFailed` runs, so that the caller can lift its guard. False
  // when the scene is missing already at the call (`onFailed` has then run).
  bool MoveScene(const std::string& sceneName, std::function<void()> onFailed = {});
  // Blinks the object (full size, gone, full size...) every 0.15 s until it is destroyed.
  void FlashObject(engine::Object& object);

 private:
  void StopFlash();
  engine::Handle flashing;
  engine::TweenPtr flashSequence;
};

}  // namespace zolvani
