/*
 * Stands in for drawing by keeping a copy of the latest frame and counting what it holds; the
 * counts start over with each frame.
 */
#include "engine/render/null/NullRenderer.h"

#include "engine/render/Mesh.h"

namespace engine {

void NullRenderer::Draw(const RenderFrame& frame) {
  ++frames_;
  // Copy-assigning keeps the lists' room from frame to frame.
  last_ = frame;
  counts_ = {};
  counts_.meshes = static_cast<int>(frame.meshes.size());
  // A draw without a mesh counts among the meshes but adds no triangles.
  for (const MeshDraw& draw : frame.meshes) counts_.triangles += draw.mesh ? draw.mesh->triangleCount() : 0;
  counts_.particles = static_cast<int>(frame.particles.size());
  counts_.quads = static_cast<int>(frame.ui.quads.size());
  for (const UiQuad& quad : frame.ui.quads) counts_.glyphQuads += quad.kind == UiQuadKind::Glyph ? 1 : 0;
}

}  // namespace engine
