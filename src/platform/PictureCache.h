#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/PictureWorker.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace engine {
class Resources;
}

namespace platform {

// Pictures as textures. SVG files are rasterised once per pixel size they are shown at, exactly at
// that size (so they stay sharp at any window size and every frame copies them pixel for pixel),
// with their natural size read from the file's header. Pictures without a transparent pixel are
// drawn without blending. Rasters no screen has drawn for UNSEEN_FRAMES go. The rest hold a byte
// budget: past it, the sizes drawn longest ago go
// first, so a window that changes its scale ends up with the new sizes only. Rounded rectangles
// are textures too. An SVG past the complexity limits (platform/SvgLimits.h) is refused before it is
// rasterised, with one line naming the file and the limit.
class PictureCache {
 public:
  using Log = std::function<void(const std::string&)>;
  static constexpr size_t DEFAULT_BUDGET = 32u << 20;
  // A raster not drawn for this many frames (some three seconds) is let go.
  static constexpr long UNSEEN_FRAMES = 180;
  // How long a frame waits for pictures rasterised off it: the usual ones are there on the frame that
  // asks for them, and a slow one costs a frame this much once, not seconds.
  static constexpr std::chrono::milliseconds FRAME_WAIT{20};
  // A new screen's first frame waits longer: it is presented with every picture in sight, the
  // screen before staying on show meanwhile, rather than half drawn at a large window size. Bounded,
  // so that a picture slower still shows late instead of stalling the change of screens.
  static constexpr std::chrono::milliseconds FIRST_FRAME_WAIT{400};
  PictureCache(SDL_Renderer* renderer, const engine::Resources& resources, Log log,
               size_t budgetBytes = DEFAULT_BUDGET);
  ~PictureCache();
  PictureCache(const PictureCache&) = delete;
  PictureCache& operator=(const PictureCache&) = delete;

  // The picture (a path under the asset folders) for a w x h pixel box; nullptr when it cannot be read.
  // `opaque`, when given, tells whether every pixel of it is opaque.
  SDL_Texture* Picture(const std::string& path, int w, int h, bool* opaque = nullptr);
  // A rectangle of w x h pixels in colour `rgb` (0xRRGGBB) with corners of `radius` pixels,
  // anti-aliased. The colour is made into the picture: a colour applied when drawing would send
  // the CPU renderer down its slowest path.
  SDL_Texture* RoundedRect(int w, int h, int radius, uint32_t rgb = 0xFFFFFF);
  SDL_Texture* White();
  // This frame is a new screen's first: every picture it shows is made at its own size, none
  // stands in stretched from another size (the limit of rasters a frame is for animated scales).
  void NewScreen() { wholeFrame = true; }
  // Between Prefetch(true) and Prefetch(false) the pictures asked for are started off the frame and
  // not waited for; Prefetch(false) waits for them all at once, up to this frame's limit, so that the
  // threads make them side by side. In place it does nothing.
  void Prefetch(bool on);
  // Takes in the pictures rasterised off the frame since the last frame. With `newScreen` (the first
  // frame of a screen just loaded) every raster that frame did not draw goes at once: the screen
  // left is not kept beside the new one for UNSEEN_FRAMES.
  void EndFrame(bool newScreen = false);
  // SVG pictures are rasterised off the frame when the renderer draws into a window (a slow one then
  // shows late rather than stalling the game), in place on an off-screen canvas (headless runs and
  // their screenshots show every picture on the frame that asks for it).
  // `rasterise` stands in for the rasteriser (a test's slow one).
  void RasteriseOffFrame(bool offFrame, PictureWorker::Rasteriser rasterise = {});
  bool OffFrame() const { return worker->OffFrame(); }
  // Pictures being rasterised off the frame.
  size_t Pending() const { return worker->Pending(); }
  // Pictures the last frame ended asked for and showed late: a stand-in of another size, or nothing,
  // while they were being made.
  int LateLastFrame() const { return lateLastFrame; }
  size_t RasterCount() const { return rasters.size(); }
  size_t RasterBytes() const { return bytes; }
  // The width and height an SVG's root element gives (width/height, else its view box); false when
  // neither is there in plain numbers.
  static bool SvgSize(const std::string& svg, double& w, double& h);

  // SDL_image's SVG reader takes a gradient's unitless x1="0" y2="1" as user units even when they are
  // fractions of the shape's box (the default, objectBoundingBox), so the gradient collapses into
  // its first pixel row. Writes those coordinates as percentages, which it reads right.
  static std::string NormaliseGradients(const std::string& svg);

 private:
  struct Free {
    void operator()(SDL_Texture* t) const;
  };
  using TexturePtr = std::unique_ptr<SDL_Texture, Free>;
  struct Source {
    bool ok = false;
    bool svg = false;
    std::shared_ptr<const std::string> bytes;
    double naturalW = 0, naturalH = 0;
    bool opaque = false;
    TexturePtr bitmap;  // non-SVG pictures: one texture at their own size
  };
  struct Raster {
    TexturePtr texture;
    long lastUsed = 0;
    bool opaque = false;
    size_t bytes = 0;
  };
  Source& SourceOf(const std::string& path);
  // Starts rasterising the picture for a w x h box; false (said once) when it is too large to.
  bool Rasterise(const std::string& path, const Source& source, int w, int h);
  void Install(std::vector<PictureWorker::Done> done);
  // Sets this frame's deadline for pictures off the frame, when it has none yet.
  void StartWait();
  // The raster of `path` nearest to w x h, to stand in while that size is made.
  Raster* Nearest(const std::string& path, int w, int h);
  static bool Opaque(SDL_Surface* surface);

  SDL_Renderer* renderer;
  const engine::Resources& resources;
  Log log;
  std::map<std::string, Source> sources;
  std::map<std::tuple<std::string, int, int>, Raster> rasters;
  std::set<std::string> reported;
  std::set<std::tuple<std::string, int, int>> waiting;  // being rasterised off the frame
  std::set<std::tuple<std::string, int, int>> refused;  // sizes that cannot be made: not tried again
  std::chrono::steady_clock::time_point waitUntil{};    // this frame's deadline, once a picture is asked
  std::unique_ptr<PictureWorker> worker;
  TexturePtr white;
  long frame = 0;
  int rastersThisFrame = 0;
  int lateThisFrame = 0, lateLastFrame = 0;
  bool wholeFrame = false;  // no limit on the rasters made this frame
  bool prefetching = false;
  size_t budget;
  size_t bytes = 0;
};

}  // namespace platform
