#pragma once
#include <functional>
#include <string>

namespace platform {

// What differs when the game runs in a browser page; on the desktop each is the plain thing.

#ifdef __EMSCRIPTEN__
inline constexpr bool IN_BROWSER = true;
#else
inline constexpr bool IN_BROWSER = false;
#endif

// The size the page gives the game's canvas, in CSS pixels; false on the desktop (no page).
bool PageCanvasSize(int& width, int& height);
// Window flags the page needs beside the desktop's: the canvas drawn at the device's own pixels.
unsigned PageWindowFlags();

// Runs `frame` until it returns false. The desktop calls `between` after every frame (the pacing);
// a browser runs `frame` on its animation frames, which pace it, and this never returns there.
void RunFrames(const std::function<bool()>& frame, const std::function<void()>& between);

// The time of the browser's animation frame being drawn (seconds of the steady clock: the page's
// performance.now()); 0 where there is none (the desktop). The browser shows what is drawn in one
// animation frame when the next begins.
double AnimationFrameTime();

// False where what is saved will not outlive the page: a browser that refused its storage.
bool StorageKept();

// Writes the data folder to the browser's storage (after a save, so that closing the tab a moment
// later loses nothing). Nothing to do on the desktop, where a save is on the disk when it returns.
void SyncStorage();

// Tells the page that a scene's first frame has been drawn (its loader and tests wait on it).
void SceneShown(const std::string& name);

// Tells the page that the game ended before any frame loop (a refused option: `code` is not 0), so that
// it shows what the game said instead of waiting for a title.
void GameEnded(int code);

// The folder the browser build keeps progress in, and where its packed assets are.
inline constexpr const char* BROWSER_DATA_FOLDER = "/data";
inline constexpr const char* BROWSER_ASSETS_FOLDER = "/assets";

}  // namespace platform
