#pragma once
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;

namespace zolvani::testing {

// A window as the X server has it (its size and what it shows, read back from the server itself,
// not from SDL), and whether what it shows is fitted to that size: the picture (what is not black)
// is centred and reaches both sides or both the top and the bottom. Kept apart from the tests
// because Xlib's macros clash with gtest's names.
struct WindowLook {
  int w = 0, h = 0;
  std::vector<std::string> faults;  // one line each; empty when the picture fits
};

class XServerView {
 public:
  explicit XServerView(const std::string& display);
  ~XServerView();
  XServerView(const XServerView&) = delete;
  XServerView& operator=(const XServerView&) = delete;
  bool Ok() const;
  WindowLook Look(unsigned long window) const;
  // The X window of an SDL window; 0 if it has none.
  static unsigned long WindowOf(SDL_Window* window);

 private:
  struct Connection;
  std::unique_ptr<Connection> x;
};

}  // namespace zolvani::testing
