#pragma once
// Draws a mesh with a list of materials (material i colours the mesh's part i; the built-in
// shapes are one part, so they use the first). The mesh is either a built-in shape described
// by the "mesh" field (MeshShape.h), built the first time it is needed and again whenever the
// description changes, or one the game supplies and rebuilds itself (a rope's tube).
//
// Template fields: "mesh", "materials" (a list of MaterialRef), "castShadows".
#include <functional>
#include <memory>
#include <vector>

#include "engine/render/MaterialRef.h"
#include "engine/render/MeshShape.h"
#include "engine/scene/FieldRegistry.h"

namespace engine {

class MeshRenderer : public Component {
 public:
  SJ_COMPONENT(MeshRenderer);

  // The mesh to draw: the supplied one, else the built shape; null when there is neither.
  const Mesh* mesh() const;
  const MeshShape& shape() const { return shape_; }
  // Whether mesh() is the built shape rather than a supplied mesh: the same shape always builds
  // the same mesh, so what is worked out from it can be kept by shape.
  bool drawsShape() const { return !customMesh_; }
  void SetShape(const MeshShape& shape);
  // A mesh owned by the game, drawn instead of the shape; null goes back to the shape.
  // `refresh`, when given, runs each time the mesh is asked for: a mesh that follows something
  // that moves (a rope's tube) is then brought up to date only when something looks at it,
  // never for a frame nobody draws.
  void SetMesh(std::shared_ptr<const Mesh> mesh, std::function<void()> refresh = {}) {
    customMesh_ = std::move(mesh);
    refresh_ = customMesh_ ? std::move(refresh) : std::function<void()>{};
  }

  const std::vector<MaterialRef>& materials() const { return materials_; }
  // Null when slot `index` is empty or missing.
  const Material* material(int index = 0) const;
  // Sets slot `index`, growing the list with empty slots as needed; a negative index is ignored.
  void SetMaterial(int index, MaterialRef material);
  void SetMaterials(std::vector<MaterialRef> materials) { materials_ = std::move(materials); }

  bool castShadows() const { return castShadows_; }
  void SetCastShadows(bool cast) { castShadows_ = cast; }
  // Part `index` casts a shadow when the renderer does and its material (if any) does too.
  bool CastsShadow(int index = 0) const;

 private:
  MeshShape shape_;
  std::vector<MaterialRef> materials_;
  bool castShadows_ = true;
  std::shared_ptr<const Mesh> customMesh_;
  std::function<void()> refresh_;
  mutable Mesh built_;
  mutable MeshShape builtShape_;  // what `built_` was made from
  mutable bool hasBuilt_ = false;
};

}  // namespace engine
