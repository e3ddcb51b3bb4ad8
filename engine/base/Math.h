#pragma once
// Thin names over glm: the whole engine and game speak Vec3, Quat and Color.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// Linear RGBA, each channel 0..1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(const Color&, const Color&) = default;
  static Color White() { return {1, 1, 1, 1}; }
  static Color Black() { return {0, 0, 0, 1}; }
  static Color Clear() { return {0, 0, 0, 0}; }
};

Color Lerp(const Color& from, const Color& to, float t);

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  bool Contains(Vec2 point) const {
    return point.x >= x && point.x <= x + width && point.y >= y && point.y <= y + height;
  }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// Euler angles in degrees, applied Z first, then X, then Y (the usual order for a Y-up world
// where yaw is the outermost turn).
Quat QuatFromEuler(Vec3 eulerDegrees);
// The inverse of QuatFromEuler, each angle in [0, 360).
Vec3 EulerFromQuat(Quat rotation);

}  // namespace engine
