#pragma once
// A flat outline pulled up into a solid: badges, stamps and emblems cut from a 2D drawing. The
// outline lies in the xz plane (point [x, z] is position (x, 0, z)) and may be concave,
// but must not cross itself; it is read in either winding. The solid stands `height` tall,
// centred on y = 0, with flat caps and one flat wall per outline edge.
#include <cstdint>
#include <vector>

#include "engine/render/Mesh.h"

namespace engine {

Mesh MakePrism(const std::vector<Vec2>& outline, float height);

// Triangles filling a simple polygon, as index triples into `outline`, each wound
// anticlockwise in the (x, y) plane of the points. Fewer than three points, or a polygon
// that crosses itself so that no ear can be cut, give what could be filled so far.
std::vector<std::uint32_t> TriangulatePolygon(const std::vector<Vec2>& outline);

// Twice the signed area: positive when the points run anticlockwise in the (x, y) plane.
float SignedArea2(const std::vector<Vec2>& outline);

}  // namespace engine
