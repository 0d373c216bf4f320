#pragma once
#include <string>

#include "engine/Component.h"

namespace engine {
class Object;
}

namespace zolvani {

// The base of every screen's manager: leaving for another scene after the standard delay, and
// blinking the button that was pressed meanwhile.
class AbstractManager : public engine::Component {
 public:
  static constexpr float MOVE_SCENE_DELAY = 1.0f;
  static constexpr float FLASH_INTERVAL = 0.15f;

  // Loads `sceneName` one second from now, replacing this scene. Returns at once; callers guard
  // against asking twice.
  void MoveScene(const std::string& sceneName);
  // Blinks the object (full size, gone, full size...) every 0.15 s until it is destroyed.
  void FlashObject(engine::Object& object);
};

}  // namespace zolvani
