#pragma once
// The UI draw list as few calls as its textures allow: quads keep their order, and every run
// of quads sampling one texture (an atlas page holds many sprites, the untextured white and
// often the glyphs too) is one call. Sprites and distance-field glyphs share a shader, told
// apart per vertex, so text does not break a run either.
#include <cstdint>
#include <vector>

#include "engine/render/gles3/Gl.h"

namespace engine {
struct UiDrawList;
}

namespace engine::gles3 {

class TextureCache;

class UiBatcher {
 public:
  UiBatcher();
  UiBatcher(const UiBatcher&) = delete;
  UiBatcher& operator=(const UiBatcher&) = delete;
  ~UiBatcher();

  // Uploads the list's quads; the number of calls Draw will make.
  int Build(const UiDrawList& list, TextureCache& textures);
  // Draws with the bound UI program, its sampler on texture unit 0.
  void Draw() const;

 private:
  struct Vertex {
    float x, y, u, v;
    std::uint8_t color[4];  // premultiplied
    float glyph;
  };
  struct Run {
    GLuint texture = 0;
    int firstQuad = 0;
    int quadCount = 0;
  };

  void GrowIndices(std::size_t quads);

  GLuint vertexArray_ = 0;
  GLuint vertexBuffer_ = 0;
  GLuint indexBuffer_ = 0;
  std::size_t vertexCapacity_ = 0;  // in quads
  std::size_t indexCapacity_ = 0;   // in quads
  std::vector<Vertex> vertices_;
  std::vector<Run> runs_;
};

}  // namespace engine::gles3
