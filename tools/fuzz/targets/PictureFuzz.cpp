// SVG pictures through the game's picture cache: the complexity limits, then the rasteriser. Any bytes
// draw or are refused with one line, never crash, and a picture within the limits is drawn in bounded
// time (libFuzzer's timeout). The first two bytes choose the box it is drawn into.
#include <SDL.h>

#include <cstdlib>
#include <string>

#include "FuzzGame.h"
#include "engine/Resources.h"
#include "platform/HeadlessCanvas.h"
#include "platform/PictureCache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool sdl = SDL_Init(0) == 0;
  static platform::HeadlessCanvas canvas(256, 256);
  static engine::Resources resources = [] {
    engine::Resources r;
    r.AddRoot(zolvani::fuzz::ContentRoot());
    return r;
  }();
  if (!sdl || !canvas.Ok() || size < 2) return 0;
  const int w = 1 + data[0], h = 1 + data[1];
  zolvani::fuzz::WriteContent("images/fuzz.svg", data + 2, size - 2);
  size_t lines = 0;
  // A fresh cache: it reads the file again, as a new run of the game would.
  platform::PictureCache cache(canvas.Renderer(), resources, [&](const std::string& line) {
    ++lines;
    if (line.find('\n') != std::string::npos) std::abort();
  });
  for (int frame = 0; frame < 2; ++frame) {
    cache.Picture("images/fuzz.svg", w, h);
    cache.EndFrame();
  }
  if (lines > 1) std::abort();  // a bad picture is said once
  // SDL keeps the thread's last error text (SDL_image sets one for a picture it rejects) until the
  // thread ends; the game frees it at exit, the fuzzer's leak check looks after every input.
  SDL_TLSCleanup();
  return 0;
}
