#include "platform/FullScreen.h"

#include <SDL.h>

#if defined(ZOLVANI_X11)
// Last: Xlib's macros (None, Bool, Status) would rewrite names in the headers above.
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace platform {

FullScreen::FullScreen(SDL_Window* w) : window(w) {}

bool FullScreen::ManagedFor(SDL_Window* w) {
#if defined(ZOLVANI_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(w, &info) || info.subsystem != SDL_SYSWM_X11) return true;
  // A window manager that answers full-screen requests names its own window on the root window.
  ::Display* display = info.info.x11.display;
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == 0) return false;
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const int read = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW,
                                      &type, &format, &count, &after, &data);
  const bool managed = read == Success && type == XA_WINDOW && count == 1;
  if (data) XFree(data);
  return managed;
#else
  (void)w;
  return true;
#endif
}

void FullScreen::Toggle() {
  if (on) {
    on = false;
    if (!byHand) {
      SDL_SetWindowFullscreen(window, 0);
      return;
    }
    byHand = false;
    SDL_SetWindowBordered(window, SDL_TRUE);
    SDL_SetWindowSize(window, windowed.w, windowed.h);
    SDL_SetWindowPosition(window, windowed.x, windowed.y);
    return;
  }
  on = true;
  if (ManagedFor(window)) {
    SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    return;
  }
  SDL_Rect bounds{};
  if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &bounds) != 0) {
    on = false;
    return;
  }
  byHand = true;
  SDL_GetWindowPosition(window, &windowed.x, &windowed.y);
  SDL_GetWindowSize(window, &windowed.w, &windowed.h);
  SDL_SetWindowBordered(window, SDL_FALSE);
  SDL_SetWindowPosition(window, bounds.x, bounds.y);
  SDL_SetWindowSize(window, bounds.w, bounds.h);
}

}  // namespace platform
