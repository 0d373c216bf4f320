#pragma once
#include <chrono>

namespace engine {

// Seconds of the monotonic clock: the one time base the sound device's reports and the frames'
// presents are both stamped in, so the two can be compared.
inline double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace engine
