#include "platform/HeadlessCanvas.h"

#include <SDL.h>

namespace platform {

void HeadlessCanvas::Free::operator()(SDL_Surface* s) const {
  SDL_FreeSurface(s);
}
void HeadlessCanvas::Free::operator()(SDL_Renderer* r) const {
  SDL_DestroyRenderer(r);
}

HeadlessCanvas::HeadlessCanvas(int w, int h) : width(w), height(h) {
  surface.reset(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!surface) {
    error = SDL_GetError();
    return;
  }
  renderer.reset(SDL_CreateSoftwareRenderer(surface.get()));
  if (!renderer) error = SDL_GetError();
}

HeadlessCanvas::~HeadlessCanvas() = default;

engine::Color HeadlessCanvas::Pixel(int x, int y) const {
  if (!surface || x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
  SDL_LockSurface(surface.get());
  Uint32 p = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                             std::ptrdiff_t{y} * surface->pitch)[x];
  SDL_UnlockSurface(surface.get());
  Uint8 r, g, b, a;
  SDL_GetRGBA(p, surface->format, &r, &g, &b, &a);
  return {r, g, b, a};
}

}  // namespace platform
