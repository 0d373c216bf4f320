#pragma once
#include <sys/types.h>

#include <string>

namespace zolvani::testing {

// An X server of the test's own, with no window manager: Xvfb on a free display with one screen of
// width x height, in DISPLAY while it lives (the DISPLAY before it is put back at the end). Ok() is
// false when there is no Xvfb here or it would not start.
class Xvfb {
 public:
  Xvfb(int width, int height);
  ~Xvfb();
  Xvfb(const Xvfb&) = delete;
  Xvfb& operator=(const Xvfb&) = delete;
  bool Ok() const { return ok; }
  const std::string& Name() const { return name; }  // ":N"

 private:
  bool ok = false;
  pid_t server = 0;
  std::string name;
  bool hadDisplay = false;
  std::string before;
};

}  // namespace zolvani::testing
