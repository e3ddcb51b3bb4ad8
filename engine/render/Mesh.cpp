#include "engine/render/Mesh.h"

namespace engine {

void Mesh::Clear() {
  positions.clear();
  normals.clear();
  uvs.clear();
  indices.clear();
  bounds_ = Bounds{};
}

std::uint32_t Mesh::AddVertex(Vec3 position, Vec3 normal, Vec2 uv) {
  positions.push_back(position);
  normals.push_back(normal);
  uvs.push_back(uv);
  return static_cast<std::uint32_t>(positions.size() - 1);
}

void Mesh::AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  indices.push_back(a);
  indices.push_back(b);
  indices.push_back(c);
}

void Mesh::RecalculateBounds() {
  bounds_ = Bounds{};
  for (const Vec3& position : positions) bounds_.Encapsulate(position);
}

}  // namespace engine
