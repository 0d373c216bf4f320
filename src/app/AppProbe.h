#pragma once
#include <functional>
#include <memory>

struct SDL_Renderer;

namespace engine {
class Engine;
}

namespace zolvani {

// What a measuring tool may watch of a windowed run, in the same process (bench/). Every call is
// optional; none is made when the game runs for a player.
struct AppProbe {
  using Render = std::function<void(float* interleavedStereo, int frames)>;
  // The sound device's thread, after each buffer is rendered: when the device called
  // (engine::SteadySeconds()) and what it was given.
  std::function<void(double calledAt, const float* out, int frames)> audio;
  // The main thread, once a frame is drawn and before it is presented (the frame can be read back).
  std::function<void(SDL_Renderer*, engine::Engine&)> drawn;
  // The main thread, once the window is shown (with its first frame drawn).
  std::function<void(double shownAt)> shown;
  // The main thread, as the present returns.
  std::function<void(double presentedAt)> presented;
  // The main thread, after each frame: false ends the run.
  std::function<bool()> goOn;
  // Instead of SDL's sound device: starts calling `render` with buffers of `deviceBufferFrames` and
  // stops when what it returns is released.
  std::function<std::shared_ptr<void>(Render render)> device;
  int deviceBufferFrames = 512;
};

}  // namespace zolvani
