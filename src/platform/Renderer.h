#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/Math.h"
#include "platform/FontLibrary.h"
#include "platform/PictureCache.h"
#include "platform/TextRenderer.h"
#include "platform/Viewport.h"

struct SDL_Renderer;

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
  void Draw(engine::Engine& engine, const Viewport& viewport);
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
  void DrawObject(const engine::Object& object, State state);
  void DrawImage(const engine::Image& image, const Viewport::Box& box, const State& s);
  void DrawSlider(const engine::Slider& slider, const Viewport::Box& box, const State& s);
  void DrawText(const engine::Text& text, const Viewport::Box& box, const State& s);
  void FillBox(const Viewport::Box& box, engine::Color color, float radius, const State& s);
  void ApplyClip(const State& s);

  SDL_Renderer* renderer;
  Log log;
  FontLibrary fonts;
  TextRenderer texts;
  PictureCache pictures;
  Viewport view;
  bool fontReported = false;
};

}  // namespace platform
