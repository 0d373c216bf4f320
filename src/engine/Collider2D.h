#pragma once
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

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
