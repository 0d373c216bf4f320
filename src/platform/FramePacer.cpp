#include "platform/FramePacer.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace platform {

namespace {
// Frames watched before deciding whether vsync waits.
constexpr int WATCHED_FRAMES = 30;
}  // namespace

FramePacer::FramePacer(double refreshHz, bool v, Clock c, Sleep s)
    : clock(std::move(c)), sleep(std::move(s)), period(1.0 / std::clamp(refreshHz, 24.0, 360.0)), vsync(v) {
  if (!clock)
    clock = [] {
      using namespace std::chrono;
      return duration<double>(steady_clock::now().time_since_epoch()).count();
    };
  if (!sleep)
    sleep = [](double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); };
}

double FramePacer::RefreshOf(int sdlRefreshRate) {
  return sdlRefreshRate >= 24 && sdlRefreshRate <= 360 ? sdlRefreshRate : 60.0;
}

void FramePacer::AfterPresent(bool hidden) {
  double now = clock();
  if (vsync && !vsyncFailed && lastPresent >= 0 && !hidden) {
    measured += now - lastPresent;
    if (++measuredFrames == WATCHED_FRAMES) {
      // A present that waits for the display averages close to a whole period.
      if (measured / measuredFrames < period * 0.7) vsyncFailed = true;
      measured = 0;
      measuredFrames = 0;
    }
  }
  lastPresent = now;
  if (VsyncBlocks() && !hidden) {
    // A present that waits paces the loop by itself; only keep a runaway from spinning.
    double earliest = lastEnd + period * 0.5;
    if (lastEnd >= 0 && earliest > now) sleep(earliest - now);
    deadline = -1;
  } else {
    // Hidden, presenting does not wait at all.
    if (deadline < 0 || now - deadline > period) deadline = now;  // late: start again from now
    deadline += period;
    if (deadline > now) sleep(deadline - now);
  }
  lastEnd = clock();
}

}  // namespace platform
