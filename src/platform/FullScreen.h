#pragma once
#include <SDL_rect.h>

struct SDL_Window;

namespace platform {

// F11: the window full screen on its display, and back as it was. A window manager makes a window
// full screen when asked; an X server with none (a kiosk, a bare Xvfb) leaves the window as it is
// while SDL takes it for the size of the display, and the frame would be drawn for a size the window
// does not have. There the window is made to cover the display by hand (no border, moved and sized
// to the display's bounds) and put back the same way, so the size SDL reports is the size it has.
class FullScreen {
 public:
  // The window starts as a window.
  explicit FullScreen(SDL_Window* window);
  void Toggle();
  bool On() const { return on; }
  // Whether a window manager takes care of this window's full screen; true where none is needed
  // (anything but X11).
  static bool ManagedFor(SDL_Window* window);

 private:
  SDL_Window* window;
  bool on = false;
  bool byHand = false;
  SDL_Rect windowed{};  // where the window was, and its size, before it covered the display by hand
};

}  // namespace platform
