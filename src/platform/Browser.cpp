#include "platform/Browser.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>
#include <emscripten/stack.h>

#include <utility>

// The page's hooks are its own business: each is called only where the page has it.
// (No === here: the toolchain's macros split it into == =.)
EM_JS(void, zolvani_page_scene_shown, (const char* name), {
  if (typeof zolvaniPage != 'undefined' && typeof zolvaniPage.sceneShown == 'function')
    zolvaniPage.sceneShown(UTF8ToString(name));
});
// The frame loop's caller keeps its state in its stack frame. Handing the loop to the browser unwinds
// to the page through every exception landing pad on the way, each putting the stack pointer back, so
// the next call into the module would write over that frame. Right after the unwind (before any other
// event can call in) the stack pointer is set below the frame for good: the frame stays as it was.
EM_JS(void, zolvani_keep_stack_below, (uintptr_t sp),
      { Promise.resolve().then(function() { stackRestore(sp); }); });
// The loop ran the frames it was asked for (--frames N): the last one stays on the canvas.
EM_JS(void, zolvani_page_frames_done, (), {
  if (typeof zolvaniPage != 'undefined' && typeof zolvaniPage.framesDone == 'function')
    zolvaniPage.framesDone();
});
// The game ended without a loop (a refused option): the page shows what it said.
EM_JS(void, zolvani_page_exited, (int code), {
  if (typeof zolvaniPage != 'undefined' && typeof zolvaniPage.exited == 'function') zolvaniPage.exited(code);
});
// Inside an animation frame the document's timeline stands at that frame's time.
EM_JS(double, zolvani_animation_frame_ms, (), {
  var t = typeof document != 'undefined' && document.timeline ? document.timeline.currentTime : null;
  return typeof t == 'number' && t > 0 ? t : 0;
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
    zolvani_page_frames_done();
  }
}

}  // namespace

void RunFrames(const std::function<bool()>& frame, const std::function<void()>& /*between*/) {
  browserFrame = frame;
  zolvani_keep_stack_below(emscripten_stack_get_current());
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

double AnimationFrameTime() {
  return zolvani_animation_frame_ms() / 1000;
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

void GameEnded(int code) {
  zolvani_page_exited(code);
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

double AnimationFrameTime() {
  return 0;
}

bool StorageKept() {
  return true;
}

void SyncStorage() {}

void SceneShown(const std::string&) {}

void GameEnded(int) {}

#endif

}  // namespace platform
