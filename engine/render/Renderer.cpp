/*
 * Default for backends without pixels: answers false and writes nothing.
 */
#include "engine/render/Renderer.h"

namespace engine {

bool Renderer::ReadPixels(std::vector<std::uint8_t>*, int*, int*) { return false; }

}  // namespace engine
