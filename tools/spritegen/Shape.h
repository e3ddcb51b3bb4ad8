#pragma once
// A 2D shape as a signed distance: negative inside, positive outside, in the units of the
// drawing it belongs to. Sprites are built by combining a few primitives (circles, rounded
// boxes, capsules, polygons, ring arcs) with union, subtraction and outlining; the canvas turns
// the distance into anti-aliased coverage, so every edge comes out smooth at any size.
//
// Coordinates are those of the image: x to the right, y down; angles in degrees, clockwise
// from +x on screen.
#include <functional>
#include <vector>

#include <glm/vec2.hpp>

namespace spritegen {

using Point = glm::vec2;

class Shape {
 public:
  using Distance = std::function<float(Point)>;

  Shape() = default;
  explicit Shape(Distance distance) : distance_(std::move(distance)) {}

  // Distance from `p` to the edge; an empty shape is everywhere far away.
  float operator()(Point p) const { return distance_ ? distance_(p) : 1e9f; }
  bool empty() const { return !distance_; }

  static Shape Circle(Point centre, float radius);
  // A box of half-extents `half` with corners rounded by `radius`.
  static Shape Box(Point centre, Point half, float radius = 0);
  // A stroke from a to b with round ends.
  static Shape Capsule(Point a, Point b, float radius);
  // Any simple polygon, its corners in order.
  static Shape Polygon(std::vector<Point> corners);
  // A stroke along the circle of `radius` from `fromDeg` to `toDeg` (clockwise), round ends.
  static Shape Arc(Point centre, float radius, float fromDeg, float toDeg, float halfWidth);
  // An ellipse (a circle stretched); the distance is approximate but fine for edges.
  static Shape Ellipse(Point centre, Point radii);

  Shape operator|(const Shape& other) const;  // union
  Shape operator-(const Shape& other) const;  // this without other
  Shape operator&(const Shape& other) const;  // intersection
  // Grown outwards by `amount` (negative shrinks).
  Shape Grown(float amount) const;
  // A band of `halfWidth` on each side of the edge.
  Shape Outline(float halfWidth) const;
  Shape Moved(Point offset) const;
  // Turned by `degrees` about `pivot`.
  Shape Turned(Point pivot, float degrees) const;
  // Scaled about `pivot`.
  Shape Scaled(Point pivot, float factor) const;

 private:
  Distance distance_;
};

}  // namespace spritegen
