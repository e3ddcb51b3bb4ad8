#pragma once
// The closed shapes the board is built from, centred on the origin. Round shapes turn about
// the y axis. Counts (sides, segments, rings) below their minimum are raised to it, and a
// rounded box's radius is kept within half its smallest side.
#include "engine/render/Mesh.h"

namespace engine {

Mesh MakeBox(Vec3 size);
// A box whose edges and corners are quarter-rounds of `radius`, each `segments` steps.
Mesh MakeRoundedBox(Vec3 size, float radius, int segments);
Mesh MakeCylinder(float radius, float height, int sides);
// `segments` around the y axis, `rings` from pole to pole.
Mesh MakeSphere(float radius, int segments, int rings);
// A ring of `radius` (centre to tube centre) in the xz plane, tube of `tubeRadius`.
Mesh MakeTorus(float radius, float tubeRadius, int segments, int sides);
// Base on y = -height/2, apex on y = +height/2.
Mesh MakeCone(float radius, float height, int sides);
// `height` is the whole length, end caps included; `rings` per end cap.
Mesh MakeCapsule(float radius, float height, int sides, int rings);

}  // namespace engine
