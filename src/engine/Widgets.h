#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

// A handler named in a scene file: "Type.Method" with an optional argument ("self" passes the
// widget's own object; any other text, or a number, is passed as it stands).
struct HandlerCall {
  std::string handler;
  enum class ArgKind { NONE, SELF, TEXT, NUMBER } argKind = ArgKind::NONE;
  std::string text;
  double number = 0;
};

enum class Align { LEFT, CENTER, RIGHT };
enum class VAlign { TOP, MIDDLE, BOTTOM };

class Text : public Component {
 public:
  const char* TypeName() const override { return "Text"; }
  std::string text;
  float fontSize = 32;
  Color color{0, 0, 0, 255};
  Align align = Align::CENTER;
  VAlign valign = VAlign::MIDDLE;
  bool wrap = true;          // wrap at the rect's width
  bool shrinkToFit = false;  // shrink the font until the text fits the rect
  bool bold = false;
  std::string font;           // "" is the game's proportional face; "mono" the monospaced one
  Color outline{0, 0, 0, 0};  // alpha 0: no outline
  float outlineWidth = 0;
  // The catalogue entry stem that fills this label ("retryText"); Engine::RefreshTexts fills it again
  // after a language change. "" when code or the scene file sets the text.
  std::string entry;
};

enum class FillMethod { HORIZONTAL, VERTICAL, RADIAL };

class Image : public Component {
 public:
  const char* TypeName() const override { return "Image"; }
  std::string picture;  // path under the assets folder; "" draws a plain rectangle of `color`
  Color color{255, 255, 255, 255};
  // Fraction of the picture shown, clamped to 0..1 when set.
  float FillAmount() const { return fillAmount; }
  void SetFillAmount(float f) { fillAmount = f < 0 ? 0 : (f > 1 ? 1 : f); }
  FillMethod fillMethod = FillMethod::HORIZONTAL;
  bool fillFromEnd = false;  // horizontal: from the right; vertical: from the top
  bool raycastTarget = true;
  float cornerRadius = 0;  // for plain rectangles

 private:
  float fillAmount = 1;
};

class Button : public Component {
 public:
  const char* TypeName() const override { return "Button"; }
  std::vector<HandlerCall> onClick;
  std::vector<std::string> keys;  // keys that press this button, by name ("Left", "F", "Escape")
  bool interactable = true;
  bool pressed = false;  // held down under the pointer (drawn darker and smaller)
  bool focused = false;  // has the keyboard focus (drawn with a ring)
  // Programmatic press: runs the handlers, as a click would.
  void Click();
  // Optional code-side listener, run after the handlers.
  std::function<void()> onClickListener;
};

class Slider : public Component {
 public:
  const char* TypeName() const override { return "Slider"; }
  float Value() const { return value; }
  // Sets the value (clamped to 0..1) and, when it changed, calls the handlers.
  void SetValue(float v);
  void SetValueWithoutNotify(float v) { value = v < 0 ? 0 : (v > 1 ? 1 : v); }
  std::vector<HandlerCall> onValueChanged;
  std::function<void(float)> onValueChangedListener;
  bool dragging = false;

 private:
  float value = 0;
};

// A paged list: its children are the panels, laid side by side; a drag moves them, a release snaps
// to the nearest panel, a quick swipe goes one panel on.
class ScrollSnap : public Component {
 public:
  const char* TypeName() const override { return "ScrollSnap"; }
  int PanelCount() const;
  int CurrentPanel() const { return current; }
  void GoToPanel(int index);  // animates to the panel and notifies when it changed
  void NextPanel() { GoToPanel(current + 1); }
  void PreviousPanel() { GoToPanel(current - 1); }
  void SetPanelImmediately(int index);
  std::vector<HandlerCall> onPanelChanged;
  std::function<void(int)> onPanelChangedListener;
  float panelSpacing = 0;  // design pixels between panel centres; 0: the list's own width

  // Driven by the input router and the engine's frame.
  void BeginDrag(float x);
  void Drag(float x);
  void EndDrag(float x, float secondsHeld);
  void Step(float dt);
  float Offset() const { return offset; }  // current scroll, in panels (fractional while moving)
  void Update() override;

 private:
  void Layout();
  void Changed();
  int current = 0;
  float offset = 0, target = 0;
  bool dragging = false;
  float dragStartX = 0, dragStartOffset = 0;
};

// Named triggers play a short clip of picture and transform keyframes on the object, then return to
// the idle look (the picture and scale the object had when the animator started).
class Animator : public Component {
 public:
  struct Keyframe {
    float time = 0;
    std::string picture;  // "" keeps the current picture
    bool hasScale = false;
    Vec3 scale{1, 1, 1};
    bool hasOffset = false;
    Vec3 offset{};  // local position offset from the idle position
  };
  struct Clip {
    float duration = 0.5f;
    bool loop = false;  // a looping clip plays until another trigger
    std::vector<Keyframe> frames;
  };
  const char* TypeName() const override { return "Animator"; }
  std::map<std::string, Clip> clips;
  std::string idleClip;  // optional clip that loops while nothing else plays
  void SetTrigger(const std::string& trigger);
  const std::string& Playing() const { return playing; }  // "" when idle
  int TriggerCount(const std::string& trigger) const;
  void Start() override;
  void Update() override;

 private:
  void Apply(const Clip& clip, float t);
  std::string playing;
  float time = 0;
  bool captured = false;
  std::string idlePicture;
  Vec3 idleScale{1, 1, 1};
  Vec3 idlePosition{};
  std::map<std::string, int> counts;
};

// A 2D trigger area. Contacts are found each frame after the tweens have moved things.
class Collider2D : public Component {
 public:
  enum class Shape { BOX, CIRCLE };
  const char* TypeName() const override { return "Collider2D"; }
  Shape shape = Shape::BOX;
  Vec2 size{1, 1};      // box, in local units
  float radius = 0.5f;  // circle, in local units
  Vec2 offset{};
  bool isTrigger = true;
  // World-space bounds (world units), scale applied.
  Vec2 WorldCentre() const;
  Vec2 WorldHalfSize() const;
  float WorldRadius() const;
  bool Overlaps(const Collider2D& other) const;

  // The area in world units, worked out once for a round of contact checks.
  struct WorldShape {
    Shape shape;
    Vec2 centre;
    Vec2 half;  // box half size; for a circle, its radius both ways
    float radius;
  };
  WorldShape World() const;
  static bool Overlap(const WorldShape& a, const WorldShape& b);

 private:
  friend class Engine;
  long sweepFrame = -1;  // the frame the contact pass last found it shown
  bool inSweep = false;  // in the contact pass's list, kept sorted from frame to frame
};

}  // namespace engine
