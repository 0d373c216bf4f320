#include "play/MusicClock.h"

#include <algorithm>
#include <cmath>

namespace zolvani {

float MusicClock::Step(float frameSeconds, double heard) {
  const float predicted = now + std::max(frameSeconds, 0.0f);
  if (heard < 0) {
    now = predicted;
    return now;
  }
  if (!following) {
    following = true;
    now = std::max(now, static_cast<float>(heard));
    return now;
  }
  const float gap = static_cast<float>(heard) - predicted;
  // Far behind (a stall, a slow machine): straight to the music. Far ahead (the music started late):
  // wait for it. Near: close a share of the gap, so the reports' jitter does not show.
  const float next = std::fabs(gap) > LARGE_GAP ? static_cast<float>(heard) : predicted + gap * GENTLE;
  now = std::max(now, next);
  return now;
}

}  // namespace zolvani
