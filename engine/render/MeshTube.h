#pragma once
// A round tube following a path, for ropes and cables. Ropes move every frame, so the tube is
// rebuilt in place: with the same number of points and sides the mesh's arrays keep their size
// and storage and only their contents change, under the same id with a new revision (so a
// backend rewrites its copy rather than making another). The ends are left open (a rope's
// ends disappear into a plug and a socket).
#include <span>

#include "engine/render/Mesh.h"

namespace engine {

enum class TubeTriangles {
  Write,  // lay the triangles out afresh
  Keep,   // the mesh is this tube already built with as many points and sides: move the vertices only
};

// Rings of `sides` vertices (plus a seam copy) around each point, turned along the path
// without twisting. A path of fewer than two points gives an empty mesh. Keep is taken as
// Write when the mesh's arrays are not the size such a tube has.
void BuildTube(Mesh& mesh, std::span<const Vec3> path, float radius, int sides,
               TubeTriangles triangles = TubeTriangles::Write);

}  // namespace engine
