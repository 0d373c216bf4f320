#include "app/FrameClock.h"

#include <algorithm>

namespace zolvani {

float FrameClock::Step(double elapsed, bool away) {
  if (away || !(elapsed > 0)) return 0.0f;
  return static_cast<float>(std::min(elapsed, MAX_STEP));
}

void PresentLead::Add(double seconds) {
  if (!(seconds >= 0) || seconds > LONGEST) return;
  recent[static_cast<size_t>(count % FRAMES)] = seconds;
  ++count;
}

double PresentLead::Expected() const {
  const int n = std::min(count, FRAMES);
  if (n == 0) return 0;
  std::array<double, FRAMES> sorted = recent;
  std::nth_element(sorted.begin(), sorted.begin() + n / 2, sorted.begin() + n);
  return sorted[static_cast<size_t>(n / 2)];
}

}  // namespace zolvani
