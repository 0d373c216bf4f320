#pragma once
#include <functional>

namespace platform {

// Keeps the frame loop to the display's rate, so that it never spins. Presenting with vsync is
// trusted only while it is seen to wait: some drivers grant the flag and return at once (150 to 270
// frames a second were measured on a machine without a GPU), and then the pacer waits instead.
class FramePacer {
 public:
  // Seconds on a steady clock, and a sleep of that many seconds; real ones by default.
  using Clock = std::function<double()>;
  using Sleep = std::function<void(double)>;

  FramePacer(double refreshHz, bool vsync, Clock clock = {}, Sleep sleep = {});

  // Call right after presenting a frame; waits as long as the frame's share of time is not over.
  void AfterPresent(bool hidden = false);
  double Period() const { return period; }
  // Whether presenting has been seen to wait for the display.
  bool VsyncBlocks() const { return vsync && !vsyncFailed; }

  // The display's refresh rate from SDL's mode for a window, or 60 when it does not say.
  static double RefreshOf(int sdlRefreshRate);

 private:
  Clock clock;
  Sleep sleep;
  double period;
  bool vsync;
  bool vsyncFailed = false;
  double deadline = -1;
  double lastPresent = -1;
  double lastEnd = -1;
  double measured = 0;
  int measuredFrames = 0;
};

}  // namespace platform
