#pragma once
// Vertex input locations shared by the C++ side and the shader sources (which spell the same
// numbers in their layout qualifiers), and the per-instance records the batchers stream.
#include "engine/render/gles3/Gl.h"

namespace engine::gles3 {

// Meshes: one buffer per mesh holding all positions, then all normals, then all uvs.
constexpr GLuint kPositionLocation = 0;
constexpr GLuint kNormalLocation = 1;
constexpr GLuint kUvLocation = 2;
// Mesh instances: the world matrix's four columns, the material's colour, its surface.
constexpr GLuint kWorldLocation = 3;  // 3, 4, 5, 6
constexpr GLuint kColorLocation = 7;
constexpr GLuint kSurfaceLocation = 8;

struct MeshInstance {
  float world[16];    // column-major
  float color[4];     // straight alpha
  float surface[4];   // emission rgb, smoothness
};

// Particles: a unit quad's corner, then per instance its centre and size and its colour.
constexpr GLuint kCornerLocation = 0;
constexpr GLuint kParticleCentreLocation = 1;
constexpr GLuint kParticleColorLocation = 2;

struct ParticleInstance {
  float centreAndSize[4];
  float color[4];  // straight alpha
};

// UI: screen pixels, uv, premultiplied colour, 1 for a glyph.
constexpr GLuint kUiPositionLocation = 0;
constexpr GLuint kUiUvLocation = 1;
constexpr GLuint kUiColorLocation = 2;
constexpr GLuint kUiGlyphLocation = 3;

}  // namespace engine::gles3
