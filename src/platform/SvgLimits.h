#pragma once
#include <cstddef>
#include <string>

namespace platform {

// How complex an SVG picture may be. The rasteriser's time grows with the shapes, their segments and
// gradient stops (faster than linearly), and a picture far past these takes seconds to draw; the
// game's own pictures hold a few dozen of each. Within them a picture may still be slow at a large
// size, which is why pictures are rasterised off the frame (platform/PictureWorker.h).
struct SvgLimits {
  static constexpr size_t MAX_BYTES = 1u << 20;
  static constexpr size_t MAX_ELEMENTS = 2000;
  // Path segments and polygon corners, all shapes together; a curve or an arc counts as four.
  static constexpr size_t MAX_SEGMENTS = 10000;
  static constexpr size_t MAX_STOPS = 256;  // gradient stops, all gradients together

  struct Counts {
    size_t elements = 0, segments = 0, stops = 0;
  };
  // What the picture holds, read from its text without parsing it whole.
  static Counts Count(const std::string& svg);
  // Empty when a picture of `bytes` bytes holding `counts` is within the limits; else the limit it
  // passes, as the end of a line ("holds 40000 path segments, more than 10000").
  static std::string Exceeded(size_t bytes, const Counts& counts);
};

}  // namespace platform
