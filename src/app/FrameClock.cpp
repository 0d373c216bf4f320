#include "app/FrameClock.h"

#include <algorithm>

namespace zolvani {

float FrameClock::Step(double elapsed, bool away) {
  if (away || !(elapsed > 0)) return 0.0f;
  return static_cast<float>(std::min(elapsed, MAX_STEP));
}

}  // namespace zolvani
