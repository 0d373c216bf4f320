#pragma once
#include <memory>
#include <string>

struct SDL_Window;
struct SDL_Renderer;

namespace platform {

// How frames reach the window.
enum class DrawPath {
  AUTO,      // the accelerated renderer on a real GPU, the window's surface when OpenGL is emulated
  GPU,       // SDL's accelerated renderer (OpenGL), with vsync
  SOFTWARE,  // drawn on the CPU straight into the window's own surface
};
// "auto", "gpu", "software"; false for anything else.
bool ParseDrawPath(const std::string& text, DrawPath& out);
const char* DrawPathName(DrawPath path);

// The SDL renderer that draws into the window, chosen for the machine. OpenGL emulated on the CPU
// (llvmpipe, softpipe, a software rasteriser) costs several times what the same frame costs drawn
// straight into the window's surface, so `AUTO` takes the surface there.
class WindowRenderer {
 public:
  WindowRenderer(SDL_Window* window, DrawPath asked);
  ~WindowRenderer();
  WindowRenderer(const WindowRenderer&) = delete;
  WindowRenderer& operator=(const WindowRenderer&) = delete;

  SDL_Renderer* Get() const { return renderer.get(); }
  DrawPath Path() const { return path; }
  // Whether presenting waits for the display (vsync asked for and granted; may still not block).
  bool Vsync() const { return vsync; }
  // A line for the log about what was chosen and why ("" when there is nothing to say); Error()
  // when no renderer could be made at all.
  const std::string& Note() const { return note; }
  const std::string& Error() const { return error; }

  // Whether an OpenGL renderer string names a rasteriser that runs on the CPU.
  static bool IsCpuRenderer(const std::string& glRenderer);

 private:
  struct Free {
    void operator()(SDL_Renderer* r) const;
  };
  bool MakeSoftware(SDL_Window* window);
  std::unique_ptr<SDL_Renderer, Free> renderer;
  DrawPath path = DrawPath::SOFTWARE;
  bool vsync = false;
  std::string note, error;
};

}  // namespace platform
