#include "platform/Browser.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>

#include <utility>
#endif

namespace platform {

#ifdef __EMSCRIPTEN__

namespace {

std::function<bool()> browserFrame;

void OneFrame() {
  if (browserFrame && !browserFrame()) {
    emscripten_cancel_main_loop();
    browserFrame = {};
  }
}

}  // namespace

void RunFrames(const std::function<bool()>& frame, const std::function<void()>& /*between*/) {
  browserFrame = frame;
  // 0: on the browser's animation frames. True: this call does not return, and the caller's frame
  // (which `frame` refers to) stays as it is for as long as the page lives.
  emscripten_set_main_loop(OneFrame, 0, 1);
}

bool PageCanvasSize(int& width, int& height) {
  double w = 0, h = 0;
  if (emscripten_get_element_css_size("#canvas", &w, &h) != EMSCRIPTEN_RESULT_SUCCESS || w < 1 || h < 1)
    return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

unsigned PageWindowFlags() {
  return SDL_WINDOW_ALLOW_HIGHDPI;
}

bool StorageKept() {
  return EM_ASM_INT({ return Module.zolvaniStorage == = false ? 0 : 1; }) != 0;
}

void SyncStorage() {
  EM_ASM({
    if (typeof Module.zolvaniSync == = 'function') Module.zolvaniSync();
  });
}

void SceneShown(const std::string& name) {
  EM_ASM(
      {
        if (typeof zolvaniPage != = 'undefined' && typeof zolvaniPage.sceneShown == = 'function')
          zolvaniPage.sceneShown(UTF8ToString($0));
      },
      name.c_str());
}

#else

void RunFrames(const std::function<bool()>& frame, const std::function<void()>& between) {
  while (frame()) {
    if (between) between();
  }
}

bool PageCanvasSize(int&, int&) {
  return false;
}

unsigned PageWindowFlags() {
  return 0;
}

bool StorageKept() {
  return true;
}

void SyncStorage() {}

void SceneShown(const std::string&) {}

#endif

}  // namespace platform
