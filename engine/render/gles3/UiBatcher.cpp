/*
 * Turns the UI draw list into one vertex buffer and a list of runs, then draws each run. Build
 * asks the texture cache where each quad samples, maps its uvs there and starts a new run whenever
 * the texture changes. Draw only replays the runs of the latest Build, so the textures they name
 * must live until then. The index buffer holds a fixed pattern and is rewritten only when it must
 * grow.
 */
#include "engine/render/gles3/UiBatcher.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RenderFrame.h"
#include "engine/render/gles3/GlErrors.h"
#include "engine/render/gles3/TextureCache.h"
#include "engine/render/gles3/VertexLayout.h"

namespace engine::gles3 {

namespace {

// Out-of-range values are clamped and the rest rounded: 0.5 becomes 127.5, then 128.
std::uint8_t ToByte(float value) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

UiBatcher::UiBatcher() {
  glGenVertexArrays(1, &vertexArray_);
  glGenBuffers(1, &vertexBuffer_);
  glGenBuffers(1, &indexBuffer_);
  glBindVertexArray(vertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  constexpr GLsizei stride = sizeof(Vertex);
  glEnableVertexAttribArray(kUiPositionLocation);
  glVertexAttribPointer(kUiPositionLocation, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, x)));
  glEnableVertexAttribArray(kUiUvLocation);
  glVertexAttribPointer(kUiUvLocation, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, u)));
  glEnableVertexAttribArray(kUiColorLocation);
  glVertexAttribPointer(kUiColorLocation, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<const void*>(offsetof(Vertex, color)));
  glEnableVertexAttribArray(kUiGlyphLocation);
  glVertexAttribPointer(kUiGlyphLocation, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, glyph)));
  // The element buffer binding is part of the vertex array's state, so it is made while the array
  // is bound. GrowIndices and Draw then need only bind the array.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  glBindVertexArray(0);
  SJ_GL_CHECK("UiBatcher");
}

UiBatcher::~UiBatcher() {
  glDeleteVertexArrays(1, &vertexArray_);
  glDeleteBuffers(1, &vertexBuffer_);
  glDeleteBuffers(1, &indexBuffer_);
}

void UiBatcher::GrowIndices(std::size_t quads) {
  if (quads <= indexCapacity_) return;
  // Doubling spares a rebuild for each small growth: 300 quads make room for 600, and 100 for the
  // minimum of 256.
  indexCapacity_ = std::max<std::size_t>(256, quads * 2);
  // Every quad is two triangles over its four corners; the pattern never changes.
  std::vector<std::uint32_t> indices(indexCapacity_ * 6);
  for (std::size_t q = 0; q < indexCapacity_; ++q) {
    const auto base = static_cast<std::uint32_t>(q * 4);
    // Quad 1 starts at vertex 4 and gives 4, 5, 6 and 4, 6, 7, so corners must come in order
    // around the quad.
    const std::uint32_t quad[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
    std::copy(quad, quad + 6, indices.begin() + static_cast<std::ptrdiff_t>(q * 6));
  }
  glBindVertexArray(vertexArray_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
               GL_STATIC_DRAW);
  glBindVertexArray(0);
}

int UiBatcher::Build(const UiDrawList& list, TextureCache& textures) {
  vertices_.clear();
  runs_.clear();
  const std::size_t quads = list.quads.size();
  if (quads == 0) return 0;
  vertices_.resize(quads * 4);
  Vertex* out = vertices_.data();
  for (std::size_t q = 0; q < quads; ++q) {
    const UiQuad& quad = list.quads[q];
    const UiTexture sample = textures.ForUi(quad.texture);
    // Only the previous run is compared, since merging further back would change the drawing
    // order: textures A, A, B, A make three runs.
    if (runs_.empty() || runs_.back().texture != sample.texture) {
      runs_.push_back(Run{sample.texture, static_cast<int>(q), 0});
    }
    ++runs_.back().quadCount;
    // Red 0.5 at alpha 0.5 is stored as 0.25, byte 64.
    const float alpha = std::clamp(quad.color.a, 0.0f, 1.0f);
    const std::uint8_t color[4] = {ToByte(quad.color.r * alpha), ToByte(quad.color.g * alpha),
                                   ToByte(quad.color.b * alpha), ToByte(alpha)};
    const float glyph = quad.kind == UiQuadKind::Glyph ? 1.0f : 0.0f;
    for (int corner = 0; corner < 4; ++corner) {
      const Vec2 position = quad.corners[static_cast<std::size_t>(corner)];
      const Vec2 uv = sample.offset + quad.uvs[static_cast<std::size_t>(corner)] * sample.scale;
      *out++ = Vertex{position.x, position.y, uv.x, uv.y, {color[0], color[1], color[2], color[3]}, glyph};
    }
  }
  GrowIndices(quads);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  if (quads > vertexCapacity_) vertexCapacity_ = std::max<std::size_t>(256, quads * 2);
  // Fresh storage on each Build lets the driver keep the old contents for draws still reading
  // them, instead of waiting. Capacity counts quads, hence the 4.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCapacity_ * 4 * sizeof(Vertex)), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data());
  SJ_GL_CHECK("UiBatcher::Build");
  return static_cast<int>(runs_.size());
}

void UiBatcher::Draw() const {
  if (runs_.empty()) return;
  glBindVertexArray(vertexArray_);
  GLuint bound = 0;
  for (const Run& run : runs_) {
    if (run.texture != bound) {
      glBindTexture(GL_TEXTURE_2D, run.texture);
      bound = run.texture;
    }
    // GL takes a byte offset into the index buffer: a run from quad 10 starts at index 60, byte
    // 240.
    const std::size_t firstIndex = static_cast<std::size_t>(run.firstQuad) * 6;
    glDrawElements(GL_TRIANGLES, run.quadCount * 6, GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(firstIndex * sizeof(std::uint32_t)));
  }
  SJ_GL_CHECK("glDrawElements (UI)");
}

}  // namespace engine::gles3
