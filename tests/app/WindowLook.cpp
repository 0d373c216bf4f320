#include "WindowLook.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace zolvani::testing {

struct XServerView::Connection {
  Display* display = nullptr;
};

XServerView::XServerView(const std::string& display) : x(std::make_unique<Connection>()) {
  x->display = XOpenDisplay(display.c_str());
}

XServerView::~XServerView() {
  if (x->display) XCloseDisplay(x->display);
}

unsigned long XServerView::WindowOf(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return 0;
  return info.info.x11.window;
}

bool XServerView::Ok() const {
  return x->display != nullptr;
}

WindowLook XServerView::Look(unsigned long window) const {
  WindowLook look;
  Display* d = x->display;
  XSync(d, False);
  XWindowAttributes at{};
  if (!XGetWindowAttributes(d, window, &at)) {
    look.faults.push_back("the window cannot be read");
    return look;
  }
  look.w = at.width;
  look.h = at.height;
  XImage* image = XGetImage(d, window, 0, 0, static_cast<unsigned>(at.width),
                            static_cast<unsigned>(at.height), AllPlanes, ZPixmap);
  if (!image) {
    look.faults.push_back("the window's picture cannot be read");
    return look;
  }
  // Where anything is drawn: the picture, with the bands black round it.
  int left = at.width, right = -1, top = at.height, bottom = -1;
  for (int py = 0; py < at.height; ++py)
    for (int px = 0; px < at.width; ++px)
      if ((XGetPixel(image, px, py) & 0xffffff) != 0) {
        left = std::min(left, px);
        right = std::max(right, px);
        top = std::min(top, py);
        bottom = std::max(bottom, py);
      }
  XDestroyImage(image);
  std::ostringstream where;
  where << "drawn from (" << left << ", " << top << ") to (" << right << ", " << bottom << ")";
  if (right < 0) {
    look.faults.push_back("nothing is drawn");
    return look;
  }
  // Fitted: centred both ways (to a pixel's rounding), reaching both sides or both the top and the
  // bottom.
  constexpr int SLACK = 2;
  const int gapLeft = left, gapRight = at.width - 1 - right, gapTop = top, gapBottom = at.height - 1 - bottom;
  if (std::abs(gapLeft - gapRight) > SLACK || std::abs(gapTop - gapBottom) > SLACK)
    look.faults.push_back("the picture is off centre: " + where.str());
  if (std::min(gapLeft, gapRight) > SLACK && std::min(gapTop, gapBottom) > SLACK)
    look.faults.push_back("the picture does not fill the window either way: " + where.str());
  return look;
}

}  // namespace zolvani::testing
