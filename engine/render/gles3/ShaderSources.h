#pragma once
// The backend's shaders, GLSL ES 3.00 only, so the same sources compile for GLES 3 on the
// desktop and phones and for WebGL2 in a browser. Vertex inputs carry fixed locations; the
// C++ side names them in VertexLayout.h.
namespace engine::gles3::shaders {

// Lit meshes, instanced: a directional light with a shadow map, ambient, the material's
// colour and texture, emission and a soft specular from smoothness.
extern const char* const kLitVertex;
extern const char* const kLitFragment;
// Depth only, from the light, for the shadow map.
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
// Camera-facing round particles, instanced, blended.
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
// The camera's soft backdrop: one triangle over the whole screen, no vertex inputs.
extern const char* const kBackdropVertex;
extern const char* const kBackdropFragment;
// UI quads in screen pixels: sprites and signed-distance glyphs in one batch.
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace engine::gles3::shaders
