/*
 * Compiles the five programs and caches their uniform locations, so drawing code sets uniforms
 * without looking names up. Locations belong to one linked program, which is why they are fetched
 * again after each successful build. Sampler units are stored in the program object and need
 * setting only here.
 */
#include "engine/render/gles3/Programs.h"

#include "engine/render/gles3/GlErrors.h"
#include "engine/render/gles3/ShaderSources.h"

namespace engine::gles3 {

bool Programs::Build(std::string* error) {
  // The chain stops at the first failure, so the error holds that program's message and no
  // location below is refreshed.
  if (!lit.program.Build("lit", shaders::kLitVertex, shaders::kLitFragment, error) ||
      !shadow.program.Build("shadow", shaders::kShadowVertex, shaders::kShadowFragment, error) ||
      !particle.program.Build("particle", shaders::kParticleVertex, shaders::kParticleFragment, error) ||
      !backdrop.program.Build("backdrop", shaders::kBackdropVertex, shaders::kBackdropFragment, error) ||
      !ui.program.Build("ui", shaders::kUiVertex, shaders::kUiFragment, error)) {
    return false;
  }
  const ShaderProgram& l = lit.program;
  lit.viewProjection = l.Uniform("uViewProjection");
  lit.lightViewProjection = l.Uniform("uLightViewProjection");
  lit.toLight = l.Uniform("uToLight");
  lit.normalOffset = l.Uniform("uNormalOffset");
  lit.lightColor = l.Uniform("uLightColor");
  lit.ambient = l.Uniform("uAmbient");
  lit.cameraPosition = l.Uniform("uCameraPosition");
  lit.shadows = l.Uniform("uShadows");
  lit.shadowTexel = l.Uniform("uShadowTexel");
  // glUniform1i writes to the program in use, so this has to come before the sampler assignments.
  // Both samplers would otherwise stay on unit 0, where a plain and a shadow sampler may not meet
  // in one draw.
  l.Use();
  glUniform1i(l.Uniform("uTexture"), kTextureUnit);
  glUniform1i(l.Uniform("uShadowMap"), kShadowUnit);

  shadow.lightViewProjection = shadow.program.Uniform("uLightViewProjection");

  particle.viewProjection = particle.program.Uniform("uViewProjection");
  particle.cameraRight = particle.program.Uniform("uCameraRight");
  particle.cameraUp = particle.program.Uniform("uCameraUp");

  backdrop.color = backdrop.program.Uniform("uColor");
  backdrop.shade = backdrop.program.Uniform("uShade");

  ui.pixelToClip = ui.program.Uniform("uPixelToClip");
  ui.program.Use();
  glUniform1i(ui.program.Uniform("uTexture"), kTextureUnit);
  glUseProgram(0);
  SJ_GL_CHECK("Programs::Build");
  return true;
}

}  // namespace engine::gles3
