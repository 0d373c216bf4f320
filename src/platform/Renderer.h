#pragma once
#include <SDL_rect.h>
#include <SDL_render.h>

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/Math.h"
#include "platform/FontLibrary.h"
#include "platform/PictureCache.h"
#include "platform/TextRenderer.h"
#include "platform/Viewport.h"

namespace engine {
class Engine;
class Object;
class Image;
class Slider;
class Text;
}  // namespace engine

namespace platform {

// Draws the engine's scene with an SDL renderer: the window's or the headless canvas's, so both show
// the same frame. Objects are drawn depth first, parents before children, the active scene before
// the objects that survive scene changes; hidden objects and what is under them are skipped.
// Per object: its image, a slider's track and knob, its text, then its children; a pressed button
// (with everything on it) is drawn darker and a little smaller, a focused button or slider gets a ring; the
// panels of a scroll-snap list are clipped to the list. Nothing is drawn outside the design area.
class Renderer {
 public:
  using Log = std::function<void(const std::string&)>;
  // The keyboard focus ring round a button or slider, in design pixels: a gap, then the ring. Text
  // beside a widget keeps further off than this, or the ring would cut through it.
  static constexpr float FOCUS_RING_GAP = 3, FOCUS_RING_WIDTH = 4;
  static constexpr float FOCUS_RING_REACH = FOCUS_RING_GAP + FOCUS_RING_WIDTH;
  Renderer(SDL_Renderer* renderer, const engine::Resources& resources, Log log);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Clears the target (the bands black) and draws the frame into `viewport`. Does not present.
  // With SetPartial(true) only the parts that differ from the last frame drawn are drawn again:
  // for a target that keeps what was drawn into it (a window's surface, the headless canvas).
  void Draw(engine::Engine& engine, const Viewport& viewport);
  void SetPartial(bool on) { partial = on; }
  // The next Draw draws everything (the target lost its pixels: a window uncovered or resized),
  // the bands beside the frame too, where no step draws.
  void Invalidate() { previous = Frame{}; }
  // The target's rectangles the last Draw changed: what a present has to show.
  const std::vector<SDL_Rect>& Changed() const { return changed; }
  // Whether the last Draw was a new screen's first frame (it may have waited for its pictures).
  bool NewScreenDrawn() const { return newScreenDrawn; }
  SDL_Renderer* Sdl() const { return renderer; }
  TextRenderer& Texts() { return texts; }
  PictureCache& Pictures() { return pictures; }

 private:
  // Pressed buttons shrink what is on them about their centre: window point p maps to p * a + b.
  struct State {
    float a = 1, bx = 0, by = 0;
    float shade = 1;  // multiplies the colours (a pressed button darkens)
    bool clipped = false;
    float cx = 0, cy = 0, cw = 0, ch = 0;  // clip rectangle, window pixels
    // The nearest button at or above the object, window pixels: labels on it keep off its edges.
    bool onButton = false;
    Viewport::Box button{};
  };
  // One drawing step of a frame, as recorded: what it draws, where, with which colour and blend.
  // Textures are told apart by a serial of their own, so one made where a freed one was is new.
  struct Op {
    enum class Kind : uint8_t { FILL, COPY, GEOMETRY } kind = Kind::FILL;
    SDL_Texture* texture = nullptr;
    uintptr_t serial = 0;
    int blend = 0;
    uint8_t r = 0, g = 0, b = 0, a = 0;  // the fill, or the texture's colour and alpha
    bool hasSource = false;
    SDL_Rect source{}, clip{}, bounds{};
    SDL_FRect target{};
    size_t firstVertex = 0, vertices = 0, firstIndex = 0, indices = 0;
  };
  struct Frame {
    std::vector<Op> ops;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    int width = 0, height = 0;
    void clear() {
      ops.clear();
      vertices.clear();
      indices.clear();
    }
  };
  static bool Same(const Frame& fa, const Op& a, const Frame& fb, const Op& b);
  void Fill(const SDL_FRect& r, engine::Color c, float shade);
  void Copy(SDL_Texture* t, const SDL_Rect* source, const SDL_FRect& target);
  void Geometry(SDL_Texture* t, const std::vector<SDL_Vertex>& v, const std::vector<int>& i);
  Op& Record(Op::Kind kind, SDL_Texture* t, SDL_Rect bounds);
  void Replay(const Frame& frame, const Op& op, const SDL_Rect& area);
  void FindChanges(int width, int height);
  void DrawObject(const engine::Object& object, State state);
  // The size each group of labels (engine::Text::sizeGroup) on show is drawn at: the smallest any
  // of its labels shrinks to, window pixels.
  void SizeGroups(const engine::Object& object, const Viewport::Box* button);
  // A label's box on a button keeps a margin inside the button (margin in window pixels).
  static Viewport::Box InsideButton(Viewport::Box box, const Viewport::Box& button, float margin);
  void DrawImage(const engine::Image& image, const Viewport::Box& box, const State& s);
  void DrawSlider(const engine::Slider& slider, const Viewport::Box& box, const State& s);
  void DrawText(const engine::Text& text, const Viewport::Box& box, const State& s);
  void FillBox(const Viewport::Box& box, engine::Color color, float radius, const State& s);
  void ApplyClip(const State& s);
  // Whether a picture's or a label's own scale is the one it had in the last frame drawn. At rest
  // (the answer buttons' resting size, the ice creams') it is drawn from a raster of its very size,
  // sharp and a plain copy; while it animates, from a few steps of it stretched (a stretch costs
  // several times a copy), so that no frame makes a new raster.
  bool Resting(const void* what, float sx, float sy);
  // Whether a picture out of sight, but `near` it (within a screen), has moved since the last frame:
  // it is on its way in, and its raster is made before it shows.
  bool Approaching(const void* what, const Viewport::Box& box, bool near);

  SDL_Renderer* renderer;
  Log log;
  FontLibrary fonts;
  TextRenderer texts;
  PictureCache pictures;
  Viewport view;
  bool fontReported = false;
  bool partial = false;
  SDL_Rect clip{};  // the clip of what is recorded next
  Frame current, previous;
  std::unordered_map<std::string, int> groupPixels;
  std::vector<SDL_Rect> changed;
  std::unordered_map<const void*, std::pair<float, float>> scalesNow, scalesBefore;
  std::unordered_map<const void*, Viewport::Box> placesNow, placesBefore;  // pictures out of sight
  uintptr_t nextSerial = 1;
  // The scene the last frame drew: a frame of another is a new screen's first.
  std::string sceneDrawn;
  const void* sceneDrawnAt = nullptr;
  bool newScreenDrawn = false;
};

}  // namespace platform
