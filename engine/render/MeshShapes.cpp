#include "engine/render/MeshShapes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace engine {
namespace {

constexpr float ShapePi = glm::pi<float>();

// Angle of column `j` of `n`; the seam column reuses angle 0 exactly so the seam's positions
// coincide bit for bit with the first column's.
float ColumnAngle(int j, int n) { return j == n ? 0.0f : 2.0f * ShapePi * static_cast<float>(j) / static_cast<float>(n); }

// Joins a row of n+1 vertices starting at `top` to the row below starting at `bottom`. Rows
// advance along v, columns along u, and every surface here is laid out so that u × v points
// outwards. A pinched row (a pole, an apex) is one point repeated, so its degenerate triangle
// of each quad is left out.
void JoinRows(Mesh& mesh, std::uint32_t top, std::uint32_t bottom, int n, bool topPinched, bool bottomPinched) {
  for (int j = 0; j < n; ++j) {
    const std::uint32_t a = top + static_cast<std::uint32_t>(j);
    const std::uint32_t b = bottom + static_cast<std::uint32_t>(j);
    if (!topPinched) mesh.AddTriangle(a, a + 1, b + 1);
    if (!bottomPinched) mesh.AddTriangle(a, b + 1, b);
  }
}

// A flat disc of n sides at height y facing +y (up) or -y.
void AddCap(Mesh& mesh, float radius, float y, int n, bool up) {
  const Vec3 normal(0, up ? 1.0f : -1.0f, 0);
  const std::uint32_t centre = mesh.AddVertex({0, y, 0}, normal, {0.5f, 0.5f});
  for (int j = 0; j <= n; ++j) {
    const float angle = ColumnAngle(j, n);
    const float c = std::cos(angle), s = std::sin(angle);
    mesh.AddVertex({radius * c, y, radius * s}, normal, {0.5f + 0.5f * c, 0.5f + 0.5f * s});
  }
  for (int j = 0; j < n; ++j) {
    const std::uint32_t k = centre + 1 + static_cast<std::uint32_t>(j);
    if (up) {
      mesh.AddTriangle(centre, k + 1, k);
    } else {
      mesh.AddTriangle(centre, k, k + 1);
    }
  }
}

struct LatheRow {
  float polar;    // angle from +y, 0 at the top pole, pi at the bottom one
  float yOffset;  // the row's centre on the axis
};

// A sphere-like surface of `radius` through the given rows, top to bottom.
void AddLathe(Mesh& mesh, float radius, const std::vector<LatheRow>& rows, int n) {
  const std::uint32_t first = static_cast<std::uint32_t>(mesh.vertexCount());
  const std::size_t last = rows.size() - 1;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const bool pole = i == 0 || i == last;
    const float sinPolar = pole ? 0.0f : std::sin(rows[i].polar);
    const float cosPolar = i == 0 ? 1.0f : i == last ? -1.0f : std::cos(rows[i].polar);
    const float v = static_cast<float>(i) / static_cast<float>(last);
    for (int j = 0; j <= n; ++j) {
      const float angle = ColumnAngle(j, n);
      const Vec3 normal(sinPolar * std::cos(angle), cosPolar, sinPolar * std::sin(angle));
      mesh.AddVertex(normal * radius + Vec3(0, rows[i].yOffset, 0), normal,
                     {static_cast<float>(j) / static_cast<float>(n), v});
    }
  }
  const std::uint32_t stride = static_cast<std::uint32_t>(n + 1);
  for (std::size_t i = 0; i < last; ++i) {
    const std::uint32_t top = first + static_cast<std::uint32_t>(i) * stride;
    JoinRows(mesh, top, top + stride, n, i == 0, i + 1 == last);
  }
}

// Grid lines across one axis of a rounded box: flat between ±(half - radius), then `segments`
// steps of even angle over each rounded border. The outermost lines are exactly ±half so
// neighbouring faces meet on identical positions.
std::vector<float> BorderLines(float half, float radius, int segments) {
  if (radius <= 0) return {-half, half};
  const float flat = half - radius;
  std::vector<float> outer;  // flat .. half
  for (int k = 0; k <= segments; ++k) {
    const float angle = 0.25f * ShapePi * static_cast<float>(k) / static_cast<float>(segments);
    outer.push_back(k == segments ? half : flat + radius * std::tan(angle));
  }
  std::vector<float> lines;
  for (auto it = outer.rbegin(); it != outer.rend(); ++it) lines.push_back(-*it);
  // Where the flat part has no width both halves start on 0: keep one line.
  for (std::size_t k = flat > 1e-6f ? 0 : 1; k < outer.size(); ++k) lines.push_back(outer[k]);
  return lines;
}

}  // namespace

Mesh MakeBox(Vec3 size) { return MakeRoundedBox(size, 0.0f, 1); }

Mesh MakeRoundedBox(Vec3 size, float radius, int segments) {
  const Vec3 half = glm::abs(size) * 0.5f;
  radius = std::clamp(radius, 0.0f, std::min({half.x, half.y, half.z}));
  segments = std::max(1, segments);
  const Vec3 flat = half - Vec3(radius);
  const Vec3 span = glm::max(2.0f * half, Vec3(1e-6f));  // a flat box still gets finite uvs
  const std::vector<float> lines[3] = {BorderLines(half.x, radius, segments), BorderLines(half.y, radius, segments),
                                       BorderLines(half.z, radius, segments)};
  Mesh mesh;
  for (int axis = 0; axis < 3; ++axis) {
    for (const float sign : {1.0f, -1.0f}) {
      // u × v must be the face's outward normal: cyclic axes for +, swapped for −.
      const int ua = sign > 0 ? (axis + 1) % 3 : (axis + 2) % 3;
      const int va = sign > 0 ? (axis + 2) % 3 : (axis + 1) % 3;
      const std::vector<float>& us = lines[ua];
      const std::vector<float>& vs = lines[va];
      Vec3 faceNormal(0);
      faceNormal[axis] = sign;
      const std::uint32_t first = static_cast<std::uint32_t>(mesh.vertexCount());
      for (const float v : vs) {
        for (const float u : us) {
          Vec3 point(0);
          point[axis] = sign * half[axis];
          point[ua] = u;
          point[va] = v;
          if (radius <= 0) {
            mesh.AddVertex(point, faceNormal, {(u + half[ua]) / span[ua], (v + half[va]) / span[va]});
            continue;
          }
          // Pull the point onto the shrunk box, then push it out by the radius along the way
          // it came: flat on faces, round on edges and corners.
          const Vec3 inner = glm::clamp(point, -flat, flat);
          const Vec3 normal = glm::normalize(point - inner);
          mesh.AddVertex(inner + normal * radius, normal,
                         {(u + half[ua]) / span[ua], (v + half[va]) / span[va]});
        }
      }
      const int columns = static_cast<int>(us.size()) - 1;
      const std::uint32_t stride = static_cast<std::uint32_t>(us.size());
      for (std::size_t row = 0; row + 1 < vs.size(); ++row) {
        const std::uint32_t top = first + static_cast<std::uint32_t>(row) * stride;
        JoinRows(mesh, top, top + stride, columns, false, false);
      }
    }
  }
  mesh.RecalculateBounds();
  return mesh;
}

Mesh MakeCylinder(float radius, float height, int sides) {
  sides = std::max(3, sides);
  const float half = height * 0.5f;
  Mesh mesh;
  const std::uint32_t first = 0;
  for (const float y : {half, -half}) {
    for (int j = 0; j <= sides; ++j) {
      const float angle = ColumnAngle(j, sides);
      const Vec3 normal(std::cos(angle), 0, std::sin(angle));
      mesh.AddVertex(normal * radius + Vec3(0, y, 0), normal,
                     {static_cast<float>(j) / static_cast<float>(sides), y > 0 ? 0.0f : 1.0f});
    }
  }
  JoinRows(mesh, first, first + static_cast<std::uint32_t>(sides + 1), sides, false, false);
  AddCap(mesh, radius, half, sides, true);
  AddCap(mesh, radius, -half, sides, false);
  mesh.RecalculateBounds();
  return mesh;
}

Mesh MakeSphere(float radius, int segments, int rings) {
  segments = std::max(3, segments);
  rings = std::max(2, rings);
  std::vector<LatheRow> rows;
  for (int i = 0; i <= rings; ++i) rows.push_back({ShapePi * static_cast<float>(i) / static_cast<float>(rings), 0.0f});
  Mesh mesh;
  AddLathe(mesh, radius, rows, segments);
  mesh.RecalculateBounds();
  return mesh;
}

Mesh MakeTorus(float radius, float tubeRadius, int segments, int sides) {
  segments = std::max(3, segments);
  sides = std::max(3, sides);
  Mesh mesh;
  for (int i = 0; i <= sides; ++i) {
    // Rows run downwards across the outer rim, so (around the ring) × (down) points outwards.
    const float tubeAngle = ColumnAngle(i, sides);
    const float ct = std::cos(tubeAngle), st = -std::sin(tubeAngle);
    for (int j = 0; j <= segments; ++j) {
      const float angle = ColumnAngle(j, segments);
      const Vec3 out(std::cos(angle), 0, std::sin(angle));
      const Vec3 normal = out * ct + Vec3(0, st, 0);
      mesh.AddVertex(out * radius + normal * tubeRadius, normal,
                     {static_cast<float>(j) / static_cast<float>(segments), static_cast<float>(i) / static_cast<float>(sides)});
    }
  }
  const std::uint32_t stride = static_cast<std::uint32_t>(segments + 1);
  for (int i = 0; i < sides; ++i) {
    JoinRows(mesh, static_cast<std::uint32_t>(i) * stride, static_cast<std::uint32_t>(i + 1) * stride, segments, false,
             false);
  }
  mesh.RecalculateBounds();
  return mesh;
}

Mesh MakeCone(float radius, float height, int sides) {
  sides = std::max(3, sides);
  const float half = height * 0.5f;
  Mesh mesh;
  // The slanted side's normal leans up by the slope; the apex repeats once per column with the
  // normal of that column's middle so shading does not pinch to one direction at the tip.
  const auto slantNormal = [&](float angle) {
    return glm::normalize(Vec3(height * std::cos(angle), radius, height * std::sin(angle)));
  };
  const float step = 2.0f * ShapePi / static_cast<float>(sides);
  for (int j = 0; j <= sides; ++j) {
    mesh.AddVertex({0, half, 0}, slantNormal((static_cast<float>(j) + 0.5f) * step),
                   {static_cast<float>(j) / static_cast<float>(sides), 0});
  }
  for (int j = 0; j <= sides; ++j) {
    const float angle = ColumnAngle(j, sides);
    mesh.AddVertex({radius * std::cos(angle), -half, radius * std::sin(angle)}, slantNormal(angle),
                   {static_cast<float>(j) / static_cast<float>(sides), 1});
  }
  JoinRows(mesh, 0, static_cast<std::uint32_t>(sides + 1), sides, true, false);
  AddCap(mesh, radius, -half, sides, false);
  mesh.RecalculateBounds();
  return mesh;
}

Mesh MakeCapsule(float radius, float height, int sides, int rings) {
  sides = std::max(3, sides);
  rings = std::max(1, rings);
  const float straight = std::max(0.0f, height - 2 * radius) * 0.5f;
  std::vector<LatheRow> rows;
  for (int i = 0; i <= rings; ++i) rows.push_back({0.5f * ShapePi * static_cast<float>(i) / static_cast<float>(rings), straight});
  // Without a straight part the two equator rows would coincide: keep one.
  for (int i = straight > 0 ? 0 : 1; i <= rings; ++i) {
    rows.push_back({0.5f * ShapePi * (1.0f + static_cast<float>(i) / static_cast<float>(rings)), -straight});
  }
  Mesh mesh;
  AddLathe(mesh, radius, rows, sides);
  mesh.RecalculateBounds();
  return mesh;
}

}  // namespace engine
