#include "engine/render/MeshPrism.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

float Cross(Vec2 a, Vec2 b, Vec2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

// Inside or on the edge of the anticlockwise triangle abc.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

}  // namespace

float SignedArea2(const std::vector<Vec2>& outline) {
  float area = 0;
  for (std::size_t i = 0; i < outline.size(); ++i) {
    const Vec2 a = outline[i], b = outline[(i + 1) % outline.size()];
    area += a.x * b.y - b.x * a.y;
  }
  return area;
}

std::vector<std::uint32_t> TriangulatePolygon(const std::vector<Vec2>& outline) {
  std::vector<std::uint32_t> triangles;
  if (outline.size() < 3) return triangles;
  // Ear clipping on an anticlockwise copy of the ring: a corner is an ear when it turns left
  // and no other remaining corner lies in the triangle it cuts off.
  std::vector<std::uint32_t> ring(outline.size());
  for (std::size_t i = 0; i < ring.size(); ++i) ring[i] = static_cast<std::uint32_t>(i);
  if (SignedArea2(outline) < 0) std::reverse(ring.begin(), ring.end());
  std::size_t sinceLastCut = 0;
  std::size_t i = 0;
  while (ring.size() > 3 && sinceLastCut < ring.size()) {
    const std::size_t n = ring.size();
    const std::uint32_t ia = ring[(i + n - 1) % n], ib = ring[i % n], ic = ring[(i + 1) % n];
    const Vec2 a = outline[ia], b = outline[ib], c = outline[ic];
    bool ear = Cross(a, b, c) > 0;
    for (std::size_t k = 0; ear && k < n; ++k) {
      const std::uint32_t other = ring[k];
      if (other == ia || other == ib || other == ic) continue;
      // A corner at the same place as one of the ear's (a pinched outline) does not block it.
      const Vec2 p = outline[other];
      if (p == a || p == b || p == c) continue;
      if (InTriangle(p, a, b, c)) ear = false;
    }
    if (ear) {
      triangles.insert(triangles.end(), {ia, ib, ic});
      ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i % n));
      sinceLastCut = 0;
      i = i % ring.size();
    } else {
      ++sinceLastCut;
      i = (i + 1) % n;
    }
  }
  if (ring.size() == 3 && Cross(outline[ring[0]], outline[ring[1]], outline[ring[2]]) > 0) {
    triangles.insert(triangles.end(), {ring[0], ring[1], ring[2]});
  }
  return triangles;
}

Mesh MakePrism(const std::vector<Vec2>& outline, float height) {
  Mesh mesh;
  if (outline.size() < 3) return mesh;
  const float half = height * 0.5f;
  // Outline point (x, z) is plane point (x, z); anticlockwise there turns from +x to +z, which
  // seen from +y is clockwise: so a cap triangle abc of the plane faces -y as it stands.
  const std::vector<std::uint32_t> cap = TriangulatePolygon(outline);
  Vec2 low = outline[0], high = outline[0];
  for (const Vec2 p : outline) {
    low = glm::min(low, p);
    high = glm::max(high, p);
  }
  const Vec2 span = glm::max(high - low, Vec2(1e-6f));
  const auto uvOf = [&](Vec2 p) { return (p - low) / span; };
  for (const bool top : {true, false}) {
    const float y = top ? half : -half;
    const std::uint32_t first = static_cast<std::uint32_t>(mesh.vertexCount());
    for (const Vec2 p : outline) mesh.AddVertex({p.x, y, p.y}, {0, top ? 1.0f : -1.0f, 0}, uvOf(p));
    for (std::size_t t = 0; t + 2 < cap.size(); t += 3) {
      const std::uint32_t a = first + cap[t], b = first + cap[t + 1], c = first + cap[t + 2];
      if (top) {
        mesh.AddTriangle(a, c, b);
      } else {
        mesh.AddTriangle(a, b, c);
      }
    }
  }
  // Walls: with the ring anticlockwise in the plane, the outward side of edge p -> q is to the
  // right of the direction of travel, (dz, -dx).
  const bool anticlockwise = SignedArea2(outline) > 0;
  const std::size_t n = outline.size();
  float along = 0;
  for (std::size_t k = 0; k < n; ++k) {
    Vec2 p = outline[k], q = outline[(k + 1) % n];
    if (!anticlockwise) std::swap(p, q);
    const Vec2 d = q - p;
    const float length = glm::length(d);
    if (length <= 0) continue;
    const Vec3 normal(d.y / length, 0, -d.x / length);
    const std::uint32_t v = static_cast<std::uint32_t>(mesh.vertexCount());
    mesh.AddVertex({p.x, half, p.y}, normal, {along, 0});
    mesh.AddVertex({q.x, half, q.y}, normal, {along + length, 0});
    mesh.AddVertex({p.x, -half, p.y}, normal, {along, 1});
    mesh.AddVertex({q.x, -half, q.y}, normal, {along + length, 1});
    along += length;
    mesh.AddTriangle(v, v + 1, v + 3);
    mesh.AddTriangle(v, v + 3, v + 2);
  }
  mesh.RecalculateBounds();
  return mesh;
}

}  // namespace engine
