#include "engine/render/MeshTube.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace engine {
namespace {

// Any unit vector at right angles to the unit vector `axis`.
Vec3 Perpendicular(Vec3 axis) {
  const Vec3 other = std::abs(axis.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
  return glm::normalize(glm::cross(axis, other));
}

// The path's direction at point i; repeated points keep the direction found before them.
Vec3 TangentAt(std::span<const Vec3> path, std::size_t i, Vec3 previous) {
  const Vec3 ahead = path[std::min(i + 1, path.size() - 1)];
  const Vec3 behind = path[i == 0 ? 0 : i - 1];
  const Vec3 along = ahead - behind;
  const float length = glm::length(along);
  return length > 1e-7f ? along / length : previous;
}

}  // namespace

void BuildTube(Mesh& mesh, std::span<const Vec3> path, float radius, int sides, TubeTriangles triangles) {
  if (path.size() < 2) {
    mesh.Clear();
    return;
  }
  sides = std::max(3, sides);
  const std::size_t ring = static_cast<std::size_t>(sides) + 1;
  const std::size_t vertices = path.size() * ring;
  const std::size_t corners = (path.size() - 1) * static_cast<std::size_t>(sides) * 6;
  const bool keepTriangles = triangles == TubeTriangles::Keep && mesh.positions.size() == vertices &&
                             mesh.normals.size() == vertices && mesh.uvs.size() == vertices &&
                             mesh.indices.size() == corners;
  // resize keeps the storage when the size is unchanged, so a rope rebuilt every frame does
  // not allocate.
  mesh.positions.resize(vertices);
  mesh.normals.resize(vertices);
  mesh.uvs.resize(vertices);
  mesh.indices.resize(corners);

  // The ring's shape is the same for every point: its turns are worked out once. Ropes are
  // rebuilt after every physics step, so this is most of what drawing them costs.
  thread_local std::vector<Vec2> turns;
  thread_local std::vector<float> arounds;
  turns.resize(ring);
  arounds.resize(ring);
  for (std::size_t j = 0; j < ring; ++j) {
    const float angle = j + 1 == ring ? 0.0f : 2.0f * glm::pi<float>() * static_cast<float>(j) / static_cast<float>(sides);
    turns[j] = {std::cos(angle), std::sin(angle)};
    arounds[j] = static_cast<float>(j) / static_cast<float>(sides);
  }
  Vec3* positions = mesh.positions.data();
  Vec3* normals = mesh.normals.data();
  Vec2* uvs = mesh.uvs.data();

  Vec3 tangent = TangentAt(path, 0, Vec3(0, 0, 1));
  Vec3 normal = Perpendicular(tangent);
  float travelled = 0;
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (i > 0) {
      tangent = TangentAt(path, i, tangent);
      travelled += glm::distance(path[i - 1], path[i]);
      // Carry the previous ring's normal along (parallel transport): project it off the new
      // tangent instead of choosing afresh, so the tube does not twist where the path bends.
      const Vec3 projected = normal - tangent * glm::dot(normal, tangent);
      normal = glm::length(projected) > 1e-5f ? glm::normalize(projected) : Perpendicular(tangent);
    }
    // Angles grow from `normal` towards `binormal`, turning about the tangent; with rows along
    // the path, (around) × (along) points outwards.
    const Vec3 binormal = glm::cross(tangent, normal);
    const Vec3 centre = path[i];
    for (std::size_t j = 0; j < ring; ++j) {
      const Vec3 out = normal * turns[j].x + binormal * turns[j].y;
      const std::size_t v = i * ring + j;
      positions[v] = centre + out * radius;
      normals[v] = out;
      uvs[v] = {arounds[j], travelled};
    }
  }
  // Every vertex lies within the radius of its point of the path (a hair more for rounding).
  Bounds box;
  for (const Vec3& point : path) box.Encapsulate(point);
  const float reach = std::abs(radius) * 1.0001f;
  box.min -= Vec3(reach);
  box.max += Vec3(reach);
  mesh.SetBounds(box);
  if (keepTriangles) return;
  std::size_t k = 0;
  for (std::size_t i = 0; i + 1 < path.size(); ++i) {
    for (std::size_t j = 0; j < static_cast<std::size_t>(sides); ++j) {
      const auto a = static_cast<std::uint32_t>(i * ring + j);
      const auto b = static_cast<std::uint32_t>((i + 1) * ring + j);
      mesh.indices[k++] = a;
      mesh.indices[k++] = a + 1;
      mesh.indices[k++] = b + 1;
      mesh.indices[k++] = a;
      mesh.indices[k++] = b + 1;
      mesh.indices[k++] = b;
    }
  }
  // A backend keeps its copy of the tube until the revision moves on.
  mesh.MarkChanged();
}

}  // namespace engine
