#include "platform/WindowRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace platform {

namespace {
constexpr unsigned GL_RENDERER_NAME = 0x1F01;  // GL_RENDERER, without pulling in the GL headers

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Without a DRM device node no GPU is there to draw, whatever OpenGL says. In a browser, WebGL is
// the browser's to give (a page without it falls back below).
bool HasGpuDevice() {
#ifdef __EMSCRIPTEN__
  return true;
#endif
  std::error_code ec;
  if (!std::filesystem::is_directory("/dev/dri", ec)) return false;
  for (auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
    std::string name = entry.path().filename().string();
    if (name.rfind("card", 0) == 0 || name.rfind("renderD", 0) == 0) return true;
  }
  return false;
}

// The OpenGL renderer string of the renderer's current context, or "" when it is not OpenGL.
std::string GlRendererOf(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return "";
  std::string name = info.name;
  if (name.rfind("opengl", 0) != 0) return name;
  using GetString = const unsigned char* (*)(unsigned);
  auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* text = get ? get(GL_RENDERER_NAME) : nullptr;
  return text ? reinterpret_cast<const char*>(text) : name;
}
}  // namespace

bool ParseDrawPath(const std::string& text, DrawPath& out) {
  if (text == "auto")
    out = DrawPath::AUTO;
  else if (text == "gpu")
    out = DrawPath::GPU;
  else if (text == "software")
    out = DrawPath::SOFTWARE;
  else
    return false;
  return true;
}

const char* DrawPathName(DrawPath path) {
  switch (path) {
    case DrawPath::AUTO:
      return "auto";
    case DrawPath::GPU:
      return "gpu";
    case DrawPath::SOFTWARE:
      return "software";
  }
  return "auto";
}

bool WindowRenderer::IsCpuRenderer(const std::string& glRenderer) {
  std::string r = Lower(glRenderer);
  for (const char* cpu : {"llvmpipe", "softpipe", "software rasterizer", "swrast", "swiftshader", "software"})
    if (r.find(cpu) != std::string::npos) return true;
  return false;
}

void WindowRenderer::Free::operator()(SDL_Renderer* r) const {
  SDL_DestroyRenderer(r);
}

WindowRenderer::WindowRenderer(SDL_Window* window, DrawPath asked) {
  if (asked == DrawPath::AUTO && !HasGpuDevice()) {
    note = "drawing in software (no GPU device)";
    if (MakeSoftware(window)) return;
  }
  if (asked != DrawPath::SOFTWARE) {
    renderer.reset(SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
    if (renderer) {
      std::string gl = GlRendererOf(renderer.get());
      if (asked == DrawPath::AUTO && IsCpuRenderer(gl)) {
        renderer.reset();
        note = "drawing in software (OpenGL is " + gl + ", on the CPU)";
      } else {
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(renderer.get(), &info);
        vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        path = DrawPath::GPU;
        return;
      }
    } else {
      note = std::string("no accelerated renderer (") + SDL_GetError() + "); drawing in software";
    }
  }
  if (!MakeSoftware(window)) error = std::string("cannot draw into the window: ") + SDL_GetError();
}

WindowRenderer::~WindowRenderer() = default;

bool WindowRenderer::MakeSoftware(SDL_Window* window) {
  // The window's own framebuffer (shared memory on X11), not one more OpenGL texture behind it.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  renderer.reset(SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE));
  path = DrawPath::SOFTWARE;
  vsync = false;
  return renderer != nullptr;
}

}  // namespace platform
