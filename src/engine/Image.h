#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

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

}  // namespace engine
