#include "platform/PictureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/Resources.h"

namespace platform {

namespace {
using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Fresh rasterisations per frame while a nearby size can stand in: a scale tween would otherwise
// rasterise every animated picture on every frame.
constexpr int RASTER_BUDGET = 6;
// Frames a raster or text survives without being drawn.
constexpr long KEEP_FRAMES = 180;
}  // namespace

void PictureCache::Free::operator()(SDL_Texture* t) const {
  if (t) SDL_DestroyTexture(t);
}

namespace {
// The gradient element with its unitless coordinates as percentages.
std::string PercentCoordinates(const std::string& element) {
  static const char* const names[] = {"x1", "y1", "x2", "y2", "cx", "cy", "r", "fx", "fy"};
  std::string out;
  size_t i = 0;
  while (i < element.size()) {
    bool replaced = false;
    if (i > 0 && std::isspace(static_cast<unsigned char>(element[i - 1]))) {
      for (const char* name : names) {
        std::string head = std::string(name) + "=\"";
        if (element.compare(i, head.size(), head) != 0) continue;
        size_t from = i + head.size(), to = element.find('"', from);
        if (to == std::string::npos) break;
        std::string value = element.substr(from, to - from);
        char* rest = nullptr;
        double v = std::strtod(value.c_str(), &rest);
        if (value.empty() || *rest != '\0') break;  // already a percentage, or not a number
        char number[32];
        std::snprintf(number, sizeof number, "%g%%", v * 100);
        out += head + number + "\"";
        i = to + 1;
        replaced = true;
        break;
      }
    }
    if (!replaced) out += element[i++];
  }
  return out;
}
}  // namespace

std::string PictureCache::NormaliseGradients(const std::string& svg) {
  std::string out;
  out.reserve(svg.size() + 64);
  size_t at = 0;
  while (true) {
    size_t tag = std::min(svg.find("<linearGradient", at), svg.find("<radialGradient", at));
    if (tag == std::string::npos) break;
    size_t end = svg.find('>', tag);
    if (end == std::string::npos) break;
    out.append(svg, at, tag - at);
    std::string element = svg.substr(tag, end - tag);
    out += element.find("userSpaceOnUse") == std::string::npos ? PercentCoordinates(element) : element;
    at = end;
  }
  out.append(svg, at, std::string::npos);
  return out;
}

PictureCache::PictureCache(SDL_Renderer* r, const engine::Resources& res, Log l)
    : renderer(r), resources(res), log(std::move(l)) {}
PictureCache::~PictureCache() = default;

PictureCache::Source& PictureCache::SourceOf(const std::string& path) {
  auto it = sources.find(path);
  if (it != sources.end()) return it->second;
  Source& s = sources[path];
  auto file = resources.Find(path);
  if (!file) {
    if (log) log("picture \"" + path + "\" not found");
    return s;
  }
  std::ifstream in(*file, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  if (!in || buffer.str().empty()) {
    // SDL makes no reader for zero bytes, and a null reader must never reach SDL_image.
    if (log) log("cannot read picture " + *file + ": the file is empty or unreadable");
    return s;
  }
  s.svg = EndsWith(*file, ".svg");
  s.bytes = s.svg ? NormaliseGradients(buffer.str()) : buffer.str();
  SDL_RWops* rw = SDL_RWFromConstMem(s.bytes.data(), static_cast<int>(s.bytes.size()));
  if (!rw) {
    if (log) log("cannot read picture " + *file + ": " + SDL_GetError());
    return s;
  }
  // Rasterising at the natural size gives the picture's own aspect, which the sized loads keep.
  SurfacePtr probe(s.svg ? IMG_LoadSizedSVG_RW(rw, 0, 0) : IMG_Load_RW(rw, 0), SDL_FreeSurface);
  SDL_RWclose(rw);
  if (!probe || probe->w <= 0 || probe->h <= 0) {
    if (log) log("cannot read picture " + *file + ": " + IMG_GetError());
    return s;
  }
  s.naturalW = probe->w;
  s.naturalH = probe->h;
  if (!s.svg) s.bitmap.reset(SDL_CreateTextureFromSurface(renderer, probe.get()));
  s.ok = s.svg || s.bitmap != nullptr;
  return s;
}

SDL_Texture* PictureCache::Rasterise(Source& s, int w, int h) {
  // SDL_image keeps the picture's aspect, fitting it inside the size asked; ask for the scale of the
  // longer need so that neither axis is drawn from too few pixels, then stretch to the box.
  float scale = std::max(static_cast<float>(w) / static_cast<float>(s.naturalW),
                         static_cast<float>(h) / static_cast<float>(s.naturalH));
  int rw = std::max(1, static_cast<int>(std::ceil(static_cast<float>(s.naturalW) * scale - 0.01f)));
  int rh = std::max(1, static_cast<int>(std::ceil(static_cast<float>(s.naturalH) * scale - 0.01f)));
  SDL_RWops* rwops = SDL_RWFromConstMem(s.bytes.data(), static_cast<int>(s.bytes.size()));
  if (!rwops) return nullptr;
  SurfacePtr surface(IMG_LoadSizedSVG_RW(rwops, rw, rh), SDL_FreeSurface);
  SDL_RWclose(rwops);
  if (!surface) return nullptr;
  SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, surface.get());
  if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  return t;
}

SDL_Texture* PictureCache::Picture(const std::string& path, int w, int h) {
  Source& s = SourceOf(path);
  if (!s.ok) return nullptr;
  if (!s.svg) return s.bitmap.get();
  w = std::clamp(w, 1, 4096);
  h = std::clamp(h, 1, 4096);
  auto key = std::make_tuple(path, w, h);
  auto it = rasters.find(key);
  if (it != rasters.end()) {
    it->second.lastUsed = frame;
    return it->second.texture.get();
  }
  if (rastersThisFrame >= RASTER_BUDGET) {
    // Over budget: stretch the nearest size we have, rasterise this one on a later frame.
    Raster* nearest = nullptr;
    long best = 0;
    for (auto& [k, r] : rasters) {
      if (std::get<0>(k) != path) continue;
      long d =
          std::labs(static_cast<long>(std::get<1>(k)) - w) + std::labs(static_cast<long>(std::get<2>(k)) - h);
      if (!nearest || d < best) nearest = &r, best = d;
    }
    if (nearest) {
      nearest->lastUsed = frame;
      return nearest->texture.get();
    }
  }
  ++rastersThisFrame;
  SDL_Texture* t = Rasterise(s, w, h);
  if (!t) {
    if (reported.insert(path).second && log)
      log("cannot rasterise picture \"" + path + "\": " + IMG_GetError());
    return nullptr;
  }
  Raster& r = rasters[key];
  r.texture.reset(t);
  r.lastUsed = frame;
  return t;
}

SDL_Texture* PictureCache::RoundedRect(int w, int h, int radius) {
  w = std::clamp(w, 1, 4096);
  h = std::clamp(h, 1, 4096);
  radius = std::clamp(radius, 0, std::min(w, h) / 2);
  auto key = std::make_tuple(std::string("\x01rounded/") + std::to_string(radius), w, h);
  auto it = rasters.find(key);
  if (it != rasters.end()) {
    it->second.lastUsed = frame;
    return it->second.texture.get();
  }
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888), SDL_FreeSurface);
  if (!surface) return nullptr;
  SDL_LockSurface(surface.get());
  float r = static_cast<float>(radius);
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < w; ++x) {
      // Distance from the corner circle's centre, for pixels in a corner square; coverage from it.
      float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
      float cx = std::clamp(px, r, static_cast<float>(w) - r),
            cy = std::clamp(py, r, static_cast<float>(h) - r);
      float d = std::hypot(px - cx, py - cy);
      float coverage = radius == 0 ? 1.0f : std::clamp(r - d + 0.5f, 0.0f, 1.0f);
      row[x] = (static_cast<Uint32>(std::lround(coverage * 255)) << 24) | 0xFFFFFF;
    }
  }
  SDL_UnlockSurface(surface.get());
  SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, surface.get());
  if (!t) return nullptr;
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  Raster& entry = rasters[key];
  entry.texture.reset(t);
  entry.lastUsed = frame;
  return t;
}

SDL_Texture* PictureCache::White() {
  if (!white) {
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888),
                       SDL_FreeSurface);
    if (!surface) return nullptr;
    SDL_FillRect(surface.get(), nullptr, 0xFFFFFFFF);
    white.reset(SDL_CreateTextureFromSurface(renderer, surface.get()));
    if (white) SDL_SetTextureBlendMode(white.get(), SDL_BLENDMODE_BLEND);
  }
  return white.get();
}

void PictureCache::EndFrame() {
  ++frame;
  rastersThisFrame = 0;
  for (auto it = rasters.begin(); it != rasters.end();)
    it = frame - it->second.lastUsed > KEEP_FRAMES ? rasters.erase(it) : std::next(it);
}

}  // namespace platform
