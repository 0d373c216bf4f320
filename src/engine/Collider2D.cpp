/*
 * Turns a collider's local shape into world units and tests two shapes for overlap. World()
 * gathers everything once, so a caller checking many pairs can keep the result and use the static
 * Overlap, while Overlaps works out both shapes on each call. Rotation plays no part: boxes stay
 * parallel to the axes.
 */
#include "engine/Collider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/Object.h"

namespace engine {

Vec2 Collider2D::WorldCentre() const {
  Vec3 p = GetObject().WorldPosition();
  Vec3 s = GetObject().LossyScale();
  float unit = GetObject().IsUi() ? 1.0f / PIXELS_PER_UNIT : 1.0f;
  return {p.x + offset.x * s.x * unit, p.y + offset.y * s.y * unit};
}

Vec2 Collider2D::WorldHalfSize() const {
  Vec3 s = GetObject().LossyScale();
  float unit = GetObject().IsUi() ? 1.0f / PIXELS_PER_UNIT : 1.0f;
  // Mirrored objects have a negative scale; the half size must stay positive: size 2 at scale -3
  // gives 3.
  return {std::fabs(size.x * s.x) * 0.5f * unit, std::fabs(size.y * s.y) * 0.5f * unit};
}

float Collider2D::WorldRadius() const {
  Vec3 s = GetObject().LossyScale();
  float unit = GetObject().IsUi() ? 1.0f / PIXELS_PER_UNIT : 1.0f;
  return radius * std::max(std::fabs(s.x), std::fabs(s.y)) * unit;
}

Collider2D::WorldShape Collider2D::World() const {
  WorldShape w{shape, WorldCentre(), WorldHalfSize(), 0};
  if (shape == Shape::CIRCLE) {
    w.radius = WorldRadius();
    // Lets Overlap reject circles by their bounds as it does boxes.
    w.half = {w.radius, w.radius};
  }
  return w;
}

bool Collider2D::Overlaps(const Collider2D& other) const {
  return Overlap(World(), other.World());
}

bool Collider2D::Overlap(const WorldShape& a, const WorldShape& b) {
  // Edges that just touch do not overlap, here as in the distance tests below.
  if (std::fabs(a.centre.x - b.centre.x) >= a.half.x + b.half.x) return false;
  if (std::fabs(a.centre.y - b.centre.y) >= a.half.y + b.half.y) return false;
  if (a.shape == Shape::BOX && b.shape == Shape::BOX) return true;
  if (a.shape == Shape::CIRCLE && b.shape == Shape::CIRCLE) {
    float r = a.radius + b.radius;
    Vec2 d = a.centre - b.centre;
    return d.x * d.x + d.y * d.y < r * r;
  }
  // Box against circle: the nearest point of the box to the circle's centre.
  const WorldShape& box = a.shape == Shape::BOX ? a : b;
  const WorldShape& circle = a.shape == Shape::BOX ? b : a;
  // For a box from -1 to 1 and a circle centred at 3, nx is 1 and dx is 2.
  float nx = std::clamp(circle.centre.x, box.centre.x - box.half.x, box.centre.x + box.half.x);
  float ny = std::clamp(circle.centre.y, box.centre.y - box.half.y, box.centre.y + box.half.y);
  float dx = circle.centre.x - nx, dy = circle.centre.y - ny;
  return dx * dx + dy * dy < circle.radius * circle.radius;
}

}  // namespace engine
