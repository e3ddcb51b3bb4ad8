#pragma once
// The colour-blind aid of the board: every plug colour also has its own emblem (circle,
// square, triangle, heart, ...), stamped on the top of a plug and on the face of a socket, so a
// board can be solved without telling hues apart. It only draws; no rule reads it.
#include "engine/render/MeshRenderer.h"
#include "game/core/Enums.h"

namespace ColourMark {

// The name of the child object that carries the emblem.
inline constexpr const char* ObjectName = "Mark";

// Stamps the emblem of `color` (ResourceManager's colorMark entry) in `ink` on top of `body`,
// a renderer on `owner` or on one of its direct children, as `owner`'s child "Mark"; the child
// is made on first use and reused after. NONE, a missing table entry or a body without a mesh
// hide the emblem; an empty `ink` leaves the emblem's material as it was.
void Show(engine::GameObject& owner, const engine::MeshRenderer& body, COLOR color, engine::MaterialRef ink);

// The emblem child of `owner`, or null before the first Show.
engine::MeshRenderer* Find(const engine::GameObject& owner);

}  // namespace ColourMark
