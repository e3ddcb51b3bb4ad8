/*
 * Converts a sprite's straight-alpha pixels to premultiplied bytes in a caller's buffer and hands
 * them to GL. Creating allocates storage and sets the sampling state; rewriting only replaces
 * texels, so size and `repeat` must match those used at creation. Both leave the texture bound.
 */
#include "engine/render/gles3/TextureUpload.h"

#include <algorithm>

#include "engine/render/Sprite.h"
#include "engine/render/gles3/GlErrors.h"

namespace engine::gles3 {

void PremultipliedWithBorder(const Sprite& sprite, int border, std::vector<std::uint8_t>* out) {
  const int width = sprite.width();
  const int height = sprite.height();
  const int outWidth = width + 2 * border;
  const int outHeight = height + 2 * border;
  out->resize(static_cast<std::size_t>(outWidth) * static_cast<std::size_t>(outHeight) * 4);
  const std::uint8_t* in = sprite.pixels().data();
  std::uint8_t* to = out->data();
  for (int y = 0; y < outHeight; ++y) {
    // Clamping makes the border: with width 4 and border 2, the eight output columns read source
    // columns 0, 0, 0, 1, 2, 3, 3, 3. The sprite needs at least one texel each way for this.
    const int sourceY = std::clamp(y - border, 0, height - 1);
    const std::uint8_t* row = in + static_cast<std::size_t>(sourceY) * static_cast<std::size_t>(width) * 4;
    for (int x = 0; x < outWidth; ++x) {
      const std::uint8_t* texel = row + static_cast<std::size_t>(std::clamp(x - border, 0, width - 1)) * 4;
      const unsigned alpha = texel[3];
      // Adding 127 rounds to nearest: 200 at alpha 128 gives 25727 / 255 = 100. The result cannot
      // exceed alpha.
      to[0] = static_cast<std::uint8_t>((texel[0] * alpha + 127) / 255);
      to[1] = static_cast<std::uint8_t>((texel[1] * alpha + 127) / 255);
      to[2] = static_cast<std::uint8_t>((texel[2] * alpha + 127) / 255);
      to[3] = static_cast<std::uint8_t>(alpha);
      to += 4;
    }
  }
}

GLuint CreateSpriteTexture(const Sprite& sprite, bool repeat, std::vector<std::uint8_t>* scratch) {
  PremultipliedWithBorder(sprite, 0, scratch);
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  // Rows are packed tightly; a larger alignment left by other code could make GL skip bytes
  // between them.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, sprite.width(), sprite.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
               scratch->data());
  const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  if (repeat) {
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  } else {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  }
  SJ_GL_CHECK("CreateSpriteTexture");
  return texture;
}

}  // namespace engine::gles3

namespace engine::gles3 {

void RewriteSpriteTexture(GLuint texture, const Sprite& sprite, bool repeat, std::vector<std::uint8_t>* scratch) {
  PremultipliedWithBorder(sprite, 0, scratch);
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, sprite.width(), sprite.height(), GL_RGBA, GL_UNSIGNED_BYTE, scratch->data());
  // The smaller levels would otherwise still show the old image.
  if (repeat) glGenerateMipmap(GL_TEXTURE_2D);
  SJ_GL_CHECK("RewriteSpriteTexture");
}

}  // namespace engine::gles3
