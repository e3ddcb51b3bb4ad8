/*
 * Picks the mesh and materials a renderer draws with. A custom mesh wins over the shape
 * description, which is built on demand in mesh() and cached until the description changes.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/BuiltShapes.h"

namespace engine {

SJ_REGISTER_COMPONENT(MeshRenderer, "MeshRenderer") {
  fields.Add("mesh", &MeshRenderer::shape_)
      .Add("materials", &MeshRenderer::materials_)
      .Add("castShadows", &MeshRenderer::castShadows_);
}

const Mesh* MeshRenderer::mesh() const {
  if (customMesh_) {
    // Runs on each call, so the mesh is up to date before the caller sees it.
    if (refresh_) refresh_();
    return customMesh_.get();
  }
  if (shape_.kind == MeshShape::Kind::None) return nullptr;
  // Templates write the description straight into the field, so compare rather than rely on
  // SetShape having been called.
  if (!hasBuilt_ || !(builtShape_ == shape_)) {
    // Assigning into the same member keeps its id and raises its revision.
    built_ = BuiltShapes::Shared().Of(shape_);
    builtShape_ = shape_;
    hasBuilt_ = true;
  }
  return &built_;
}

void MeshRenderer::SetShape(const MeshShape& shape) { shape_ = shape; }

const Material* MeshRenderer::material(int index) const {
  if (index < 0 || index >= static_cast<int>(materials_.size())) return nullptr;
  return materials_[static_cast<std::size_t>(index)].get();
}

void MeshRenderer::SetMaterial(int index, MaterialRef material) {
  if (index < 0) return;
  const auto slot = static_cast<std::size_t>(index);
  // Setting slot 2 of a one-slot list also creates slot 1, as an empty reference.
  if (slot >= materials_.size()) materials_.resize(slot + 1);
  materials_[slot] = std::move(material);
}

bool MeshRenderer::CastsShadow(int index) const {
  if (!castShadows_) return false;
  const Material* surface = material(index);
  // A slot without a material still casts a shadow.
  return !surface || surface->castsShadow;
}

}  // namespace engine
