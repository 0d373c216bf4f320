#pragma once
#include <cmath>
#include <cstdint>
#include <string>

namespace engine {

struct Vec2 {
  float x = 0, y = 0;
  friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
  friend bool operator==(Vec2 a, Vec2 b) = default;
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  static Vec3 One() { return {1, 1, 1}; }
  friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  // Component-wise product, as scales combine.
  friend Vec3 Mul(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  friend bool operator==(Vec3 a, Vec3 b) = default;
};

inline Vec3 Lerp(Vec3 a, Vec3 b, float t) {
  return a + (b - a) * t;
}
inline float Lerp(float a, float b, float t) {
  return a + (b - a) * t;
}

struct Color {
  uint8_t r = 255, g = 255, b = 255, a = 255;
  friend bool operator==(Color, Color) = default;
  // "#rrggbb" or "#rrggbbaa"; returns false on anything else.
  static bool Parse(const std::string& text, Color& out);
};

// A rectangle by its centre, in design pixels (origin at the centre of the design area, y up).
struct Rect {
  float cx = 0, cy = 0, w = 0, h = 0;
  bool Contains(Vec2 p) const { return std::fabs(p.x - cx) <= w * 0.5f && std::fabs(p.y - cy) <= h * 0.5f; }
  float Left() const { return cx - w * 0.5f; }
  float Right() const { return cx + w * 0.5f; }
  float Top() const { return cy + h * 0.5f; }
  float Bottom() const { return cy - h * 0.5f; }
};

// The design area is 720 x 1280 design pixels; the orthographic camera shows 6.4 world units above and
// below the centre, so one world unit is 100 design pixels.
inline constexpr float DESIGN_WIDTH = 720.0f;
inline constexpr float DESIGN_HEIGHT = 1280.0f;
inline constexpr float PIXELS_PER_UNIT = 100.0f;
inline constexpr float ORTHOGRAPHIC_SIZE = 6.4f;

}  // namespace engine
