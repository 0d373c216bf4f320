#pragma once
#include <array>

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

// How long a frame takes from the start of its work to the return of its present, over the last
// few frames: the player sees a frame that much after its clocks were read. The median, so that
// one slow frame (a scene loading) does not move the prediction of the next.
class PresentLead {
 public:
  static constexpr int FRAMES = 15;
  // A frame longer than this was not drawing (a stall, a dragged window) and says nothing.
  static constexpr double LONGEST = 0.1;

  void Add(double seconds);
  double Expected() const;  // seconds; 0 before the first frame

 private:
  std::array<double, FRAMES> recent{};
  int count = 0;
};

}  // namespace zolvani
