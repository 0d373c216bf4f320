#pragma once
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Properties.h"

namespace engine {
class Object;
}

namespace zolvani {

// Scales a UI rectangle to the main camera's viewport: the rectangle keeps the reference width
// (weight 0) or height (weight 1), or a blend, in its own units, and its local scale turns those
// units into viewport pixels. Refits on the first frame after the viewport or the weight changed.
class RectScalerWithViewport : public engine::Component {
 public:
  static constexpr float kLogBase = 2;
  const char* TypeName() const override { return "RectScalerWithViewport"; }
  void Awake() override;
  void Update() override { UpdateRectWithCheck(); }

  engine::Object* refRect = nullptr;
  engine::Property<engine::Vec2> referenceResolution{this, "referenceResolution", {720, 1280}};
  engine::Property<float> matchWidthOrHeight{this, "matchWidthOrHeight", 0};
  float m_width = -1;
  float m_height = -1;
  float m_matchWidthOrHeight = 0;

  void UpdateRect();
  void UpdateRectWithCheck();
  // Scale and size for a viewport of vw x vh pixels; false when there is nothing sensible to set.
  bool ScaleFor(float vw, float vh, float& scale, engine::Vec2& size) const;

 private:
  bool ViewportPixels(float& vw, float& vh) const;
};

}  // namespace zolvani
