#pragma once

namespace zolvani {

// The game time one frame of the window's loop hands to the engine.
class FrameClock {
 public:
  // A stall (a dragged window, a breakpoint) counts as one long frame at most.
  static constexpr double MAX_STEP = 0.1;

  // `elapsed` is the wall time since the last frame. While the app is away (minimised, or without
  // the focus) no game time passes, as on a phone, where no frames run then: the countdown, the
  // lane and every timer wait, and the window is still drawn.
  static float Step(double elapsed, bool away);
};

}  // namespace zolvani
