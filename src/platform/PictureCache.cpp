#include "platform/PictureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/Resources.h"
#include "platform/SvgLimits.h"

namespace platform {

namespace {
using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Fresh rasterisations per frame while a nearby size can stand in: a scale tween would otherwise
// rasterise every animated picture on every frame.
constexpr int RASTER_BUDGET = 6;
// The largest raster, in pixels: a picture is made at the size it is shown, and no window shows
// more than this, whatever size the file claims.
constexpr long MAX_RASTER_PIXELS = 4096L * 4096L;
constexpr int MAX_RASTER_SIDE = 8192;

// A length of the root element ("120", "120px", "120.5"); other units are left to the rasteriser.
bool ParseLength(const std::string& text, double& out) {
  char* rest = nullptr;
  double v = std::strtod(text.c_str(), &rest);
  if (rest == text.c_str() || !(v > 0) || !std::isfinite(v)) return false;
  std::string unit(rest);
  if (!unit.empty() && unit != "px") return false;
  out = v;
  return true;
}

// The value of attribute `name` in `element`, when it is there as name="..." or name='...'.
bool Attribute(const std::string& element, const std::string& name, std::string& out) {
  for (size_t at = element.find(name); at != std::string::npos; at = element.find(name, at + 1)) {
    if (at == 0 || !std::isspace(static_cast<unsigned char>(element[at - 1]))) continue;
    size_t eq = at + name.size();
    while (eq < element.size() && std::isspace(static_cast<unsigned char>(element[eq]))) ++eq;
    if (eq >= element.size() || element[eq] != '=') continue;
    size_t q = eq + 1;
    while (q < element.size() && std::isspace(static_cast<unsigned char>(element[q]))) ++q;
    if (q >= element.size() || (element[q] != '"' && element[q] != '\'')) continue;
    size_t end = element.find(element[q], q + 1);
    if (end == std::string::npos) return false;
    out = element.substr(q + 1, end - q - 1);
    return true;
  }
  return false;
}
}  // namespace

bool PictureCache::SvgSize(const std::string& svg, double& w, double& h) {
  size_t tag = svg.find("<svg");
  if (tag == std::string::npos) return false;
  size_t end = svg.find('>', tag);
  if (end == std::string::npos) return false;
  std::string element = svg.substr(tag, end - tag);
  std::string ws, hs, box;
  bool hasW = Attribute(element, "width", ws) && ParseLength(ws, w);
  bool hasH = Attribute(element, "height", hs) && ParseLength(hs, h);
  if (hasW && hasH) return true;
  double vx = 0, vy = 0, vw = 0, vh = 0;
  if (Attribute(element, "viewBox", box)) {
    for (char& c : box)
      if (c == ',') c = ' ';
    if (std::sscanf(box.c_str(), "%lf %lf %lf %lf", &vx, &vy, &vw, &vh) == 4 && vw > 0 && vh > 0 &&
        std::isfinite(vw) && std::isfinite(vh)) {
      // One side given: the other keeps the view box's aspect.
      if (hasW)
        h = w * vh / vw;
      else if (hasH)
        w = h * vw / vh;
      else
        w = vw, h = vh;
      return true;
    }
  }
  return false;
}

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

PictureCache::PictureCache(SDL_Renderer* r, const engine::Resources& res, Log l, size_t budgetBytes)
    : renderer(r),
      resources(res),
      log(std::move(l)),
      worker(std::make_unique<PictureWorker>(r && SDL_RenderGetWindow(r))),
      budget(budgetBytes) {}
PictureCache::~PictureCache() = default;

void PictureCache::RasteriseOffFrame(bool offFrame, PictureWorker::Rasteriser rasterise) {
  Install(worker->Take());
  worker = std::make_unique<PictureWorker>(offFrame, std::move(rasterise));
  waiting.clear();  // what the old worker had in hand is asked for again
}

PictureCache::Source& PictureCache::SourceOf(const std::string& path) {
  auto it = sources.find(path);
  if (it != sources.end()) return it->second;
  Source& s = sources[path];
  auto file = resources.Find(path);
  if (!file) {
    if (log) log("picture \"" + path + "\" not found");
    return s;
  }
  s.svg = EndsWith(*file, ".svg");
  std::error_code ec;
  const auto size = std::filesystem::file_size(*file, ec);
  if (s.svg && !ec && size > SvgLimits::MAX_BYTES) {
    if (log) log("picture " + *file + " is not drawn: it " + SvgLimits::Exceeded(size, {}));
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
  if (s.svg) {
    // Checked before anything rasterises it, the size probe below included.
    const std::string tooComplex = SvgLimits::Exceeded(buffer.str().size(), SvgLimits::Count(buffer.str()));
    if (!tooComplex.empty()) {
      if (log) log("picture " + *file + " is not drawn: it " + tooComplex);
      return s;
    }
  }
  s.bytes = std::make_shared<const std::string>(s.svg ? NormaliseGradients(buffer.str()) : buffer.str());
  double w = 0, h = 0;
  if (s.svg && SvgSize(*s.bytes, w, h)) {
    // The size from the file's header: rasterising only to learn it would cost a whole picture.
    s.naturalW = std::max(1.0, std::min(w, 1e6));
    s.naturalH = std::max(1.0, std::min(h, 1e6));
    s.ok = true;
    return s;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(s.bytes->data(), static_cast<int>(s.bytes->size()));
  if (!rw) {
    if (log) log("cannot read picture " + *file + ": " + SDL_GetError());
    return s;
  }
  // An SVG without a plain size in its header: a small raster gives its aspect.
  SurfacePtr probe(s.svg ? IMG_LoadSizedSVG_RW(rw, 64, 0) : IMG_Load_RW(rw, 0), SDL_FreeSurface);
  SDL_RWclose(rw);
  if (!probe || probe->w <= 0 || probe->h <= 0) {
    if (log) log("cannot read picture " + *file + ": " + IMG_GetError());
    return s;
  }
  s.naturalW = probe->w;
  s.naturalH = probe->h;
  if (!s.svg) {
    s.bitmap.reset(SDL_CreateTextureFromSurface(renderer, probe.get()));
    if (s.bitmap) {
      s.opaque = Opaque(probe.get());
      SDL_SetTextureBlendMode(s.bitmap.get(), s.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    }
  }
  s.ok = s.svg || s.bitmap != nullptr;
  return s;
}

bool PictureCache::Opaque(SDL_Surface* surface) {
  const Uint32 alpha = surface->format->Amask;
  if (!alpha) return true;
  SurfacePtr converted(nullptr, SDL_FreeSurface);
  // Four bytes a pixel (what SDL_image's SVG reader makes) is read as it is: a converted copy would
  // be a second window's worth of bytes for a full-screen picture.
  if (surface->format->BytesPerPixel != 4) {
    converted.reset(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0));
    if (!converted) return false;
    surface = converted.get();
  }
  const Uint32 mask = surface->format->Amask;
  SDL_LockSurface(surface);
  bool opaque = true;
  for (int y = 0; y < surface->h && opaque; ++y) {
    auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                                std::ptrdiff_t{y} * surface->pitch);
    for (int x = 0; x < surface->w; ++x)
      if ((row[x] & mask) != mask) {
        opaque = false;
        break;
      }
  }
  SDL_UnlockSurface(surface);
  return opaque;
}

bool PictureCache::Rasterise(const std::string& path, const Source& s, int w, int h) {
  // SDL_image keeps the picture's aspect, fitting it inside the size asked; ask for the scale of the
  // longer need so that neither axis is drawn from too few pixels, then stretch to the box once, so
  // that every frame copies it pixel for pixel.
  double scale = std::max(w / s.naturalW, h / s.naturalH);
  int rw = std::max(1, static_cast<int>(std::ceil(s.naturalW * scale - 0.01)));
  int rh = std::max(1, static_cast<int>(std::ceil(s.naturalH * scale - 0.01)));
  if (static_cast<long>(rw) * rh > MAX_RASTER_PIXELS || rw > MAX_RASTER_SIDE || rh > MAX_RASTER_SIDE) {
    refused.insert(std::make_tuple(path, w, h));
    if (reported.insert(path).second && log)
      log("cannot rasterise picture \"" + path + "\" at " + std::to_string(w) + "x" + std::to_string(h) +
          ": larger than any window shows");
    return false;
  }
  waiting.insert(std::make_tuple(path, w, h));
  worker->Post({path, w, h, rw, rh, s.bytes});
  return true;
}

void PictureCache::Install(std::vector<PictureWorker::Done> done) {
  for (PictureWorker::Done& d : done) {
    auto key = std::make_tuple(d.job.path, d.job.w, d.job.h);
    waiting.erase(key);
    SDL_Texture* t = d.surface ? SDL_CreateTextureFromSurface(renderer, d.surface.get()) : nullptr;
    if (!t) {
      refused.insert(key);
      if (reported.insert(d.job.path).second && log)
        log("cannot rasterise picture \"" + d.job.path + "\" at " + std::to_string(d.job.w) + "x" +
            std::to_string(d.job.h) + ": " + (d.surface ? std::string(SDL_GetError()) : d.error));
      continue;
    }
    const bool isOpaque = Opaque(d.surface.get());
    const size_t made = static_cast<size_t>(d.surface->w) * static_cast<size_t>(d.surface->h) * 4;
    d.surface.reset();  // the texture holds a copy: a batch of pictures never holds two of each
    SDL_SetTextureBlendMode(t, isOpaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    Raster& r = rasters[key];
    if (r.texture) bytes -= r.bytes;
    r.texture.reset(t);
    r.lastUsed = frame;
    r.opaque = isOpaque;
    r.bytes = made;
    bytes += r.bytes;
  }
}

PictureCache::Raster* PictureCache::Nearest(const std::string& path, int w, int h) {
  Raster* nearest = nullptr;
  long best = 0;
  for (auto& [k, r] : rasters) {
    if (std::get<0>(k) != path) continue;
    long d =
        std::labs(static_cast<long>(std::get<1>(k)) - w) + std::labs(static_cast<long>(std::get<2>(k)) - h);
    if (!nearest || d < best) nearest = &r, best = d;
  }
  return nearest;
}

SDL_Texture* PictureCache::Picture(const std::string& path, int w, int h, bool* opaque) {
  Source& s = SourceOf(path);
  if (!s.ok) return nullptr;
  if (!s.svg) {
    if (opaque) *opaque = s.opaque;
    return s.bitmap.get();
  }
  w = std::clamp(w, 1, MAX_RASTER_SIDE);
  h = std::clamp(h, 1, MAX_RASTER_SIDE);
  auto key = std::make_tuple(path, w, h);
  auto found = [&](Raster& r) {
    r.lastUsed = frame;
    if (opaque) *opaque = r.opaque;
    return r.texture.get();
  };
  if (auto it = rasters.find(key); it != rasters.end()) return found(it->second);
  if (refused.count(key)) return nullptr;
  // Being made, or over this frame's budget: stretch the nearest size there is, and make this one on a
  // later frame. A new screen's first frame waits for what is being made, as for what it asks for.
  const bool beingMade = waiting.count(key) > 0;
  const bool waitForIt = beingMade && wholeFrame && worker->OffFrame() && !prefetching;
  if (!waitForIt && (beingMade || (rastersThisFrame >= RASTER_BUDGET && !wholeFrame))) {
    Raster* nearest = Nearest(path, w, h);
    if (beingMade && !prefetching) ++lateThisFrame;
    if (nearest) return found(*nearest);
    if (beingMade) return nullptr;
  }
  if (!beingMade) {
    ++rastersThisFrame;
    if (!Rasterise(path, s, w, h)) return nullptr;
  }
  if (worker->OffFrame()) {
    if (prefetching) return nullptr;  // waited for once they are all asked for
    StartWait();
    worker->WaitUntil(waitUntil);
  }
  Install(worker->Take());  // in place, it is made already
  if (auto it = rasters.find(key); it != rasters.end()) return found(it->second);
  if (!waiting.count(key)) return nullptr;  // could not be made (said once)
  ++lateThisFrame;
  Raster* nearest = Nearest(path, w, h);
  return nearest ? found(*nearest) : nullptr;
}

void PictureCache::StartWait() {
  if (waitUntil == std::chrono::steady_clock::time_point{})
    waitUntil = std::chrono::steady_clock::now() + (wholeFrame ? FIRST_FRAME_WAIT : FRAME_WAIT);
}

void PictureCache::Prefetch(bool on) {
  prefetching = on && worker->OffFrame();
  if (on || !worker->OffFrame()) return;
  StartWait();
  worker->WaitUntil(waitUntil);
  Install(worker->Take());
}

SDL_Texture* PictureCache::RoundedRect(int w, int h, int radius, Uint32 rgb) {
  w = std::clamp(w, 1, 4096);
  h = std::clamp(h, 1, 4096);
  radius = std::clamp(radius, 0, std::min(w, h) / 2);
  rgb &= 0xFFFFFF;
  auto key =
      std::make_tuple(std::string("\x01rounded/") + std::to_string(radius) + "/" + std::to_string(rgb), w, h);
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
    auto* row =
        reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + std::ptrdiff_t{y} * surface->pitch);
    for (int x = 0; x < w; ++x) {
      // Distance from the corner circle's centre, for pixels in a corner square; coverage from it.
      float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
      float cx = std::clamp(px, r, static_cast<float>(w) - r),
            cy = std::clamp(py, r, static_cast<float>(h) - r);
      float d = std::hypot(px - cx, py - cy);
      float coverage = radius == 0 ? 1.0f : std::clamp(r - d + 0.5f, 0.0f, 1.0f);
      row[x] = (static_cast<Uint32>(std::lround(coverage * 255)) << 24) | rgb;
    }
  }
  SDL_UnlockSurface(surface.get());
  SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, surface.get());
  if (!t) return nullptr;
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  Raster& entry = rasters[key];
  entry.texture.reset(t);
  entry.lastUsed = frame;
  entry.bytes = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
  bytes += entry.bytes;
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

void PictureCache::EndFrame(bool newScreen) {
  Install(worker->Take());
  // What no screen has shown for a while goes, whatever the budget: a screen left, a size the
  // window no longer has. The budget then only bounds one crowded screen. On a new screen's first
  // frame, whatever that frame did not draw goes now (what was made for it in the meantime stays).
  const long keep = newScreen ? 0 : UNSEEN_FRAMES;
  for (auto it = rasters.begin(); it != rasters.end();)
    if (it->second.lastUsed + keep < frame) {
      bytes -= it->second.bytes;
      it = rasters.erase(it);
    } else {
      ++it;
    }
  if (bytes > budget) {
    // Oldest first, down to the budget; what this frame drew stays.
    std::vector<std::pair<long, decltype(rasters)::iterator>> byAge;
    for (auto it = rasters.begin(); it != rasters.end(); ++it)
      if (it->second.lastUsed < frame) byAge.emplace_back(it->second.lastUsed, it);
    std::sort(byAge.begin(), byAge.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [age, it] : byAge) {
      if (bytes <= budget) break;
      bytes -= it->second.bytes;
      rasters.erase(it);
    }
  }
  ++frame;
  lateLastFrame = lateThisFrame;
  lateThisFrame = 0;
  rastersThisFrame = 0;
  wholeFrame = false;
  waitUntil = {};
}

}  // namespace platform
