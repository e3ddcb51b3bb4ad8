#pragma once
// The backend's programs, built from ShaderSources, with their uniforms looked up once.
#include <string>

#include "engine/render/gles3/ShaderProgram.h"

namespace engine::gles3 {

struct Programs {
  struct Lit {
    ShaderProgram program;
    GLint viewProjection = -1, lightViewProjection = -1, toLight = -1, normalOffset = -1, lightColor = -1,
          ambient = -1, cameraPosition = -1, shadows = -1, shadowTexel = -1;
  } lit;
  struct Shadow {
    ShaderProgram program;
    GLint lightViewProjection = -1;
  } shadow;
  struct Particle {
    ShaderProgram program;
    GLint viewProjection = -1, cameraRight = -1, cameraUp = -1;
  } particle;
  struct Backdrop {
    ShaderProgram program;
    GLint color = -1, shade = -1;
  } backdrop;
  struct Ui {
    ShaderProgram program;
    GLint pixelToClip = -1;
  } ui;

  // Texture units: material or UI texture on 0, the shadow map on 1.
  static constexpr GLint kTextureUnit = 0;
  static constexpr GLint kShadowUnit = 1;

  // Compiles and links them all, binding samplers to their units; false with the first
  // compiler or linker message in `error`.
  bool Build(std::string* error);
};

}  // namespace engine::gles3
