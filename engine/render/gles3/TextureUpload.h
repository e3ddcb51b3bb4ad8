#pragma once
// Moving sprite pixels to the GPU. Sprites hold straight alpha; everything the backend blends
// is premultiplied, so texels are premultiplied on the way up (which also keeps bilinear
// filtering from bleeding the colour of transparent texels into edges).
#include <cstdint>
#include <vector>

#include "engine/render/gles3/Gl.h"

namespace engine {
class Sprite;
}

namespace engine::gles3 {

// `sprite`'s pixels premultiplied into `out`, with `border` texels around them that repeat
// the edge texels (so an atlas region filters at its edges as a texture of its own would).
void PremultipliedWithBorder(const Sprite& sprite, int border, std::vector<std::uint8_t>* out);

// A new texture holding `sprite` premultiplied; `repeat` with mipmaps for surfaces, else
// clamped and unfiltered by mipmaps (UI, drawn near its own size).
GLuint CreateSpriteTexture(const Sprite& sprite, bool repeat, std::vector<std::uint8_t>* scratch);

}  // namespace engine::gles3

namespace engine::gles3 {

// Writes `sprite` over a texture made by CreateSpriteTexture from a sprite of the same size.
void RewriteSpriteTexture(GLuint texture, const Sprite& sprite, bool repeat, std::vector<std::uint8_t>* scratch);

}  // namespace engine::gles3
