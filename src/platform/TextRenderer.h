#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/Widgets.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace platform {

class FontLibrary;

// Lays out and renders labels (engine::Text) into textures, cached by everything that changes the
// picture: text, face, pixel size, colours, outline, box size and alignment. A label that does not
// change costs one lookup per frame. The cache holds a byte budget: past it, the images drawn
// longest ago go first (never one drawn in the current frame).
class TextRenderer {
 public:
  struct Placed {
    SDL_Texture* texture = nullptr;
    // Where the texture goes, relative to the box's top-left corner, in window pixels. The texture
    // has a clear pixel all round and holds every glyph whole, descenders and outline included.
    float x = 0, y = 0;
    int w = 0, h = 0;
    int pixelSize = 0;  // the font size used, after shrinking to fit
    int lineCount = 0;
  };

  // Bytes of text images kept by default: the labels of a busy screen several times over.
  static constexpr size_t DEFAULT_BUDGET = 12u << 20;
  // An image not drawn for this many frames (some three seconds) is let go.
  static constexpr long UNSEEN_FRAMES = 180;

  TextRenderer(SDL_Renderer* renderer, FontLibrary& fonts, size_t budgetBytes = DEFAULT_BUDGET);
  ~TextRenderer();
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;

  // The label drawn into a box of boxW x boxH window pixels at `scale` window pixels per design
  // pixel, and no larger than `maxPixels` if that is above 0 (the size its group is drawn at).
  // texture is nullptr for an empty text (or when no font can be opened).
  Placed Render(const engine::Text& text, float boxW, float boxH, float scale, int maxPixels = 0);
  // The scale a label with its own (animated) scale `own` is rendered at: `own` rounded up to a
  // step of the square root of two. A growing countdown or popup then renders a handful of images,
  // each drawn a little smaller than made, never enlarged.
  static float Level(float own);
  // Keeps the cache within its budget; call once a frame. With `newScreen` (the first frame of a
  // screen just loaded) every image that frame did not draw goes at once, so the peak of a change of
  // screens is the new screen's texts, not both screens' for UNSEEN_FRAMES.
  void EndFrame(bool newScreen = false);
  size_t CachedCount() const { return cache.size(); }
  size_t CachedBytes() const { return bytes; }

 private:
  struct Entry {
    struct Free {
      void operator()(SDL_Texture* t) const;
    };
    std::unique_ptr<SDL_Texture, Free> texture;
    Placed placed;
    size_t bytes = 0;
    long lastUsed = 0;
  };
  SDL_Renderer* renderer;
  FontLibrary& fonts;
  size_t budget;
  size_t bytes = 0;
  std::unordered_map<std::string, Entry> cache;
  long frame = 0;
};

}  // namespace platform
