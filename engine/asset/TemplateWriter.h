#pragma once
// Writes an object tree back in the template format of TemplateReader.h, for state dumps and
// for tools that save what they built. References inside the tree are written relative to its
// root; references outside it as "/" paths from the top of its scene. Included templates are
// written out in full. A component whose type is not registered is written by its C++ name
// without fields, so a dump shows it even though it cannot be read back.
#include <nlohmann/json.hpp>

#include "engine/scene/GameObject.h"

namespace engine {

nlohmann::json WriteObjectTree(const GameObject& root);

}  // namespace engine
