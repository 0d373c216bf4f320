#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Input.h"
#include "platform/Viewport.h"

union SDL_Event;

namespace platform {

// Turns SDL's events into the engine's: pointer positions in design pixels (through the letterbox),
// keys by name, focus loss and minimising as the app being paused. With multi-touch off (the
// game's choice) only the first finger down is followed until it lifts; SDL's mouse events made
// up from touches are ignored, so one tap is one press.
class SdlInput {
 public:
  // Appends the engine events for one SDL event.
  void Translate(const SDL_Event& event, const Viewport& viewport, std::vector<engine::InputEvent>& out);
  void SetMultiTouch(bool on) { multiTouch = on; }
  // The engine's name for a key ("Left", "Return", "A", "7"), or "" for keys the game has no use for.
  static std::string KeyName(int sdlKeycode);
  // The engine's name for a game controller button: "PadA", "PadB", "PadX", "PadY", "PadStart",
  // "PadBack", "PadL", "PadR", and the d-pad as the arrow keys; "" for the others.
  static std::string PadButtonName(int sdlControllerButton);

 private:
  bool multiTouch = false;
  bool mouseDown = false;
  bool hasFinger = false;
  int64_t finger = 0;
  bool focusLost = false, minimised = false, paused = false;
  static constexpr int STICK_PUSH = 16000, STICK_RELEASE = 8000;
  int stick[2] = {0, 0};  // the left stick's x and y: -1, 0 or 1
  void StickAxis(int axis, int value, std::vector<engine::InputEvent>& out);
  void UpdatePause(std::vector<engine::InputEvent>& out);
};

}  // namespace platform
