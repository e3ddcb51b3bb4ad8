/*
 * Builds shapes as functions that return a signed distance for a point. Primitives compute it
 * directly, while the operators and transforms wrap copies of existing shapes, so a result doesn't
 * depend on its operands staying alive. Nothing is evaluated until a point is passed in, and the
 * call then runs down through the nested functions, so cost grows with the number of combined
 * parts.
 */
#include "tools/spritegen/Shape.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include <glm/geometric.hpp>

namespace spritegen {
namespace {

constexpr float kShapeDegrees = std::numbers::pi_v<float> / 180.0f;

Point Rotate(Point p, Point pivot, float degrees) {
  const float c = std::cos(degrees * kShapeDegrees);
  const float s = std::sin(degrees * kShapeDegrees);
  const Point d = p - pivot;
  return pivot + Point{d.x * c - d.y * s, d.x * s + d.y * c};
}

// Clockwise angle of `d` in degrees, 0..360.
float AngleOf(Point d) {
  // atan2 gives -180..180, so the negative half is moved up by a full turn.
  float angle = std::atan2(d.y, d.x) / kShapeDegrees;
  if (angle < 0) angle += 360.0f;
  return angle;
}

}  // namespace

Shape Shape::Circle(Point centre, float radius) {
  return Shape([=](Point p) { return glm::length(p - centre) - radius; });
}

Shape Shape::Box(Point centre, Point half, float radius) {
  // A radius above the smaller half-extent would turn the inner box inside out: half (10, 2.5)
  // with radius 4 uses 2.5.
  const float r = std::min({radius, half.x, half.y});
  return Shape([=](Point p) {
    // Measures against a box shrunk by r; subtracting r at the end grows it back with round
    // corners.
    const Point q = glm::abs(p - centre) - (half - Point{r, r});
    const Point outside = glm::max(q, Point{0, 0});
    return glm::length(outside) + std::min(std::max(q.x, q.y), 0.0f) - r;
  });
}

Shape Shape::Capsule(Point a, Point b, float radius) {
  return Shape([=](Point p) {
    const Point pa = p - a;
    const Point ba = b - a;
    // With a equal to b there is no direction to project on, and the capsule becomes a circle.
    const float along = glm::dot(ba, ba) > 0 ? std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f) : 0.0f;
    return glm::length(pa - ba * along) - radius;
  });
}

// Neighbouring corners must differ, since the squared edge length is a divisor. Either winding
// works.
Shape Shape::Polygon(std::vector<Point> corners) {
  return Shape([corners = std::move(corners)](Point p) {
    if (corners.size() < 3) return 1e9f;
    float nearest = glm::dot(p - corners[0], p - corners[0]);
    bool inside = false;
    for (std::size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
      const Point e = corners[j] - corners[i];
      const Point w = p - corners[i];
      const float along = std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
      const Point b = w - e * along;
      nearest = std::min(nearest, glm::dot(b, b));
      // Crossing test along x: does the edge straddle the point's row to its right?
      const bool a1 = p.y >= corners[i].y;
      // One comparison includes equality and the other doesn't, so a corner lying on the point's
      // row isn't counted for both of its edges.
      const bool a2 = p.y < corners[j].y;
      const bool a3 = e.x * w.y > e.y * w.x;
      if ((a1 && a2 && a3) || (!a1 && !a2 && !a3)) inside = !inside;
    }
    const float distance = std::sqrt(nearest);
    return inside ? -distance : distance;
  });
}

Shape Shape::Arc(Point centre, float radius, float fromDeg, float toDeg, float halfWidth) {
  // Wraps the sweep into 0..360: from 350 to 10 gives -340, then 20. A full turn wraps to 0 and
  // leaves only a dot.
  const float span = std::fmod(std::fmod(toDeg - fromDeg, 360.0f) + 360.0f, 360.0f);
  const Point start = centre + Point{std::cos(fromDeg * kShapeDegrees), std::sin(fromDeg * kShapeDegrees)} * radius;
  const Point end = centre + Point{std::cos(toDeg * kShapeDegrees), std::sin(toDeg * kShapeDegrees)} * radius;
  return Shape([=](Point p) {
    const Point d = p - centre;
    // Degrees past the start. For the arc from 350 to 10, a point at 5 gives 375, then 15, which
    // is within the span of 20.
    const float along = std::fmod(AngleOf(d) - fromDeg + 720.0f, 360.0f);
    if (along <= span) return std::abs(glm::length(d) - radius) - halfWidth;
    return std::min(glm::length(p - start), glm::length(p - end)) - halfWidth;
  });
}

Shape Shape::Ellipse(Point centre, Point radii) {
  return Shape([=](Point p) {
    const Point q = (p - centre) / radii;
    const float k = glm::length(q);
    // Exact along the shorter axis, too small along the longer: with radii 26 and 7, a point 26
    // units beyond the long end reads 7. Growing or outlining an ellipse is therefore uneven.
    return (k - 1.0f) * std::min(radii.x, radii.y);
  });
}

Shape Shape::operator|(const Shape& other) const {
  return Shape([a = *this, b = other](Point p) { return std::min(a(p), b(p)); });
}

Shape Shape::operator-(const Shape& other) const {
  // Negating a distance swaps inside and outside, so the larger value is negative only inside this
  // and outside other.
  return Shape([a = *this, b = other](Point p) { return std::max(a(p), -b(p)); });
}

Shape Shape::operator&(const Shape& other) const {
  return Shape([a = *this, b = other](Point p) { return std::max(a(p), b(p)); });
}

Shape Shape::Grown(float amount) const {
  return Shape([a = *this, amount](Point p) { return a(p) - amount; });
}

Shape Shape::Outline(float halfWidth) const {
  return Shape([a = *this, halfWidth](Point p) { return std::abs(a(p)) - halfWidth; });
}

Shape Shape::Moved(Point offset) const {
  return Shape([a = *this, offset](Point p) { return a(p - offset); });
}

Shape Shape::Turned(Point pivot, float degrees) const {
  // The sample point is turned backwards, which makes the shape appear turned forwards.
  return Shape([a = *this, pivot, degrees](Point p) { return a(Rotate(p, pivot, -degrees)); });
}

Shape Shape::Scaled(Point pivot, float factor) const {
  // Multiplying by factor returns the distance to drawing units. A circle of radius 10 doubled,
  // sampled 30 from its centre, gives (15 - 10) * 2 = 10. The factor must be above zero.
  return Shape([a = *this, pivot, factor](Point p) { return a(pivot + (p - pivot) / factor) * factor; });
}

}  // namespace spritegen
