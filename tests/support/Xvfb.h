#pragma once
#include <sys/types.h>

#include <string>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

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

// X, D-Bus and OpenGL keep allocations for the life of the process (some in libraries they load and
// unload again, which no suppression can name); the leak checker is not to report them while this
// lives.
struct XLeaksIgnored {
#if defined(__SANITIZE_ADDRESS__)
  XLeaksIgnored() {
    __lsan_disable();
  }
  ~XLeaksIgnored() {
    __lsan_enable();
  }
  XLeaksIgnored(const XLeaksIgnored&) = delete;
  XLeaksIgnored& operator=(const XLeaksIgnored&) = delete;
#endif
};

}  // namespace zolvani::testing
