#include "platform/Browser.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>

#include <utility>

// The page's hooks are its own business: each is called only where the page has it.
// (No === here: the toolchain's macros split it into == =.)
EM_JS(void, zolvani_page_scene_shown, (const char* name), {
  if (typeof zolvaniPage != 'undefined' && typeof zolvaniPage.sceneShown == 'function')
    zolvaniPage.sceneShown(UTF8ToString(name));
});
// What pre.js found when it read the data folder in from the browser's storage.
EM_JS(int, zolvani_storage_kept, (), { return Module.zolvaniStorage == false ? 0 : 1; });
EM_JS(void, zolvani_sync_storage, (), {
  if (typeof Module.zolvaniSync == 'function') Module.zolvaniSync();
});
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
  return zolvani_storage_kept() != 0;
}

void SyncStorage() {
  zolvani_sync_storage();
}

void SceneShown(const std::string& name) {
  zolvani_page_scene_shown(name.c_str());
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
