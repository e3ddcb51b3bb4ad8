/*
 * Turns a RenderFrame into OpenGL ES calls, pass by pass, in an offscreen target that is presented
 * at the end. Init has to succeed first: it builds the programs, caches and batchers Draw relies
 * on. With a camera, Draw batches the meshes, renders the shadow map from those batches, then
 * draws backdrop, meshes and particles; the UI follows with or without one. The passes share GL
 * state and stats_, where shadowPass tells DrawMeshes whether this frame has a shadow map.
 */
#include "engine/render/gles3/Gles3Renderer.h"

#include <algorithm>

#include <glm/gtc/type_ptr.hpp>

#include "engine/base/Log.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/gles3/GlErrors.h"
#include "engine/render/gles3/MeshBatcher.h"
#include "engine/render/gles3/MeshCache.h"
#include "engine/render/gles3/ParticleBatcher.h"
#include "engine/render/gles3/Programs.h"
#include "engine/render/gles3/RenderTarget.h"
#include "engine/render/gles3/ShadowMap.h"
#include "engine/render/gles3/TextureCache.h"
#include "engine/render/gles3/UiBatcher.h"

namespace engine {

namespace {

// Light every surface gets whatever its facing; the sun adds the rest up to the material's
// colour on a face square to it.
constexpr float kAmbient = 0.4f;
constexpr int kGpuSamples = 4;

}  // namespace

// Defined here, where the helper classes are complete: the header only declares them, and
// unique_ptr needs the full type to delete one.
Gles3Renderer::Gles3Renderer() = default;

Gles3Renderer::~Gles3Renderer() = default;

// A failure leaves ready_ false, so Draw and ReadPixels refuse to work even if an earlier Init had
// succeeded.
bool Gles3Renderer::Init(std::string* error) {
  ready_ = false;
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  if (!version) {
    if (error) *error = "no OpenGL ES context is current";
    return false;
  }
  const char* rendererName = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const std::string name = rendererName ? rendererName : "";
  // Software rasterisers are told by name. A missing or unlisted name counts as a GPU and gets
  // kGpuSamples unless SetSamples chose a count.
  softwareRasterizer_ = name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos ||
                        name.find("SwiftShader") != std::string::npos || name.find("swrast") != std::string::npos;
  // The two steps that can fail work on locals, so the members are replaced only once both have
  // succeeded.
  auto programs = std::make_unique<gles3::Programs>();
  if (!programs->Build(error)) return false;
  auto shadowMap = std::make_unique<gles3::ShadowMap>();
  if (!shadowMap->Init(error)) return false;
  programs_ = std::move(programs);
  shadowMap_ = std::move(shadowMap);
  target_ = std::make_unique<gles3::RenderTarget>();
  meshes_ = std::make_unique<gles3::MeshCache>();
  textures_ = std::make_unique<gles3::TextureCache>();
  meshBatcher_ = std::make_unique<gles3::MeshBatcher>();
  particles_ = std::make_unique<gles3::ParticleBatcher>();
  ui_ = std::make_unique<gles3::UiBatcher>();
  ready_ = true;
  return true;
}

int Gles3Renderer::samples() const { return target_ ? target_->samples() : 0; }

void Gles3Renderer::Draw(const RenderFrame& frame) {
  // Cleared before the early returns, so a frame that is not drawn reports zeros.
  stats_ = FrameStats{};
  if (!ready_) {
    // reportedFault_ is shared with the size and target failure below and is not cleared again,
    // which gives one message per renderer instead of one per frame.
    if (!reportedFault_) Log::Error("GLES3: Draw before a successful Init draws nothing");
    reportedFault_ = true;
    return;
  }
  std::string error;
  // An explicit 0 is a choice and is kept; only a negative count picks by rasteriser, 1 in
  // software and 4 on a GPU.
  const int samples = wantedSamples_ >= 0 ? wantedSamples_ : (softwareRasterizer_ ? 1 : kGpuSamples);
  // A size of zero or less stops the test before Prepare is called, so the message then gives the
  // size alone.
  if (frame.width <= 0 || frame.height <= 0 || !target_->Prepare(frame.width, frame.height, samples, &error)) {
    if (!reportedFault_) {
      Log::Error("GLES3: cannot draw a " + std::to_string(frame.width) + " x " + std::to_string(frame.height) +
                 " frame" + (error.empty() ? "" : ": " + error));
    }
    reportedFault_ = true;
    return;
  }
  textures_->BeginFrame();
  if (frame.hasCamera) {
    // Batches come first: the shadow pass fits its map to their casters and receivers, then draws
    // the same batches.
    meshBatcher_->Build(frame, *meshes_, *textures_, instancing_);
    DrawShadowPass(frame);
  }

  target_->BindForDrawing();
  const Color& clear = frame.camera.clearColor;
  glClearColor(clear.r, clear.g, clear.b, clear.a);
  // glClear obeys the depth mask and the scissor box, so depth writes go on and the scissor goes
  // off before it.
  glDepthMask(GL_TRUE);
  glDisable(GL_SCISSOR_TEST);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (frame.hasCamera) {
    DrawBackdrop(frame.camera);
    DrawMeshes(frame);
    DrawParticles(frame);
  }
  DrawUi(frame);
  target_->ResolveAndPresent();
  glBindVertexArray(0);
  // The sweep in here may free mesh buffers, so it waits until the batches that refer to them have
  // been drawn.
  meshes_->EndFrame();
  textures_->EndFrame();
  SJ_GL_CHECK("Gles3Renderer::Draw");
}

void Gles3Renderer::DrawShadowPass(const RenderFrame& frame) {
  const LightData& light = frame.light;
  if (!light.present || light.shadows != ShadowMode::Soft) return;
  // Without a fit shadowPass stays false, and DrawMeshes then passes 0 for the shadows uniform.
  if (!shadowMap_->Fit(light.direction, meshBatcher_->casters(), meshBatcher_->receivers())) return;
  stats_.shadowPass = true;
  shadowMap_->BeginPass();
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  const auto& shadow = programs_->shadow;
  shadow.program.Use();
  glUniformMatrix4fv(shadow.lightViewProjection, 1, GL_FALSE, glm::value_ptr(shadowMap_->lightViewProjection()));
  // Blended batches cast too. These are the camera's own batches, so a draw hidden by its culling
  // mask throws no shadow either.
  for (const auto* batches : {&meshBatcher_->opaque(), &meshBatcher_->blended()}) {
    for (const gles3::MeshBatch& batch : *batches) {
      // One test serves the whole batch, because draws that differ in castsShadow are not merged.
      if (!batch.castsShadow) continue;
      meshBatcher_->Bind(batch, *meshes_);
      glDrawElementsInstanced(GL_TRIANGLES, batch.indexCount, GL_UNSIGNED_INT, nullptr, batch.instanceCount);
      ++stats_.shadowCalls;
    }
  }
  SJ_GL_CHECK("glDrawElementsInstanced (shadow)");
  shadowMap_->EndPass();
  stats_.drawCalls += stats_.shadowCalls;
}

void Gles3Renderer::DrawBackdrop(const CameraData& camera) {
  // The negated test also skips a NaN shade, which a plain <= 0 would let through.
  if (!(camera.backdropShade > 0)) return;
  // Behind everything and touching no depth, so the scene draws over it as over the clear.
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  const auto& backdrop = programs_->backdrop;
  backdrop.program.Use();
  const Color& clear = camera.clearColor;
  glUniform4f(backdrop.color, clear.r, clear.g, clear.b, clear.a);
  glUniform1f(backdrop.shade, std::min(camera.backdropShade, 1.0f));
  glBindVertexArray(0);
  // No vertex buffer is set up for this draw, so the vertex shader has to produce the three
  // corners itself.
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats_.drawCalls;
  glDepthMask(GL_TRUE);
  SJ_GL_CHECK("glDrawArrays (backdrop)");
}

void Gles3Renderer::DrawMeshes(const RenderFrame& frame) {
  const CameraData& camera = frame.camera;
  const LightData& light = frame.light;
  const auto& lit = programs_->lit;
  lit.program.Use();
  const Mat4 viewProjection = camera.projection * camera.view;
  glUniformMatrix4fv(lit.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniformMatrix4fv(lit.lightViewProjection, 1, GL_FALSE, glm::value_ptr(shadowMap_->lightViewProjection()));
  // The light travels along direction, so the way towards it is the negation. Without a light the
  // colour below is zero and the up vector merely keeps the uniform at unit length.
  const Vec3 toLight = light.present ? -glm::normalize(light.direction) : Vec3(0, 1, 0);
  const Vec3 lightColor =
      light.present ? Vec3(light.color.r, light.color.g, light.color.b) * light.intensity : Vec3(0);
  glUniform3fv(lit.toLight, 1, glm::value_ptr(toLight));
  glUniform3fv(lit.lightColor, 1, glm::value_ptr(lightColor));
  glUniform1f(lit.ambient, kAmbient);
  glUniform3fv(lit.cameraPosition, 1, glm::value_ptr(camera.position));
  glUniform1i(lit.shadows, stats_.shadowPass ? 1 : 0);
  glUniform2f(lit.shadowTexel, 1.0f / gles3::ShadowMap::kSize, 1.0f / gles3::ShadowMap::kSize);
  // One and a half shadow texels in world units: texels 0.02 wide give an offset of 0.03.
  glUniform1f(lit.normalOffset, shadowMap_->texelWorldSize() * 1.5f);
  // The shadow sampler always has its texture, read or not: a unit left empty is an error on
  // some drivers even when the branch that samples it is not taken.
  glActiveTexture(GL_TEXTURE0 + gles3::Programs::kShadowUnit);
  glBindTexture(GL_TEXTURE_2D, shadowMap_->depthTexture());
  // Back to the material unit, or the binds in drawBatches would replace the shadow map on its own
  // unit.
  glActiveTexture(GL_TEXTURE0 + gles3::Programs::kTextureUnit);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // Carried across the opaque and blended lists, so a batch with the same texture as the one
  // before it skips the bind.
  GLuint boundTexture = 0;
  const auto drawBatches = [&](const std::vector<gles3::MeshBatch>& batches) {
    for (const gles3::MeshBatch& batch : batches) {
      if (batch.texture != boundTexture) {
        glBindTexture(GL_TEXTURE_2D, batch.texture);
        boundTexture = batch.texture;
      }
      // Front faces wind clockwise on screen; a mirroring matrix reverses that.
      glFrontFace(batch.mirrored ? GL_CCW : GL_CW);
      meshBatcher_->Bind(batch, *meshes_);
      glDrawElementsInstanced(GL_TRIANGLES, batch.indexCount, GL_UNSIGNED_INT, nullptr, batch.instanceCount);
      ++stats_.drawCalls;
      stats_.meshInstances += batch.instanceCount;
    }
  };
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  drawBatches(meshBatcher_->opaque());
  // Blended surfaces: premultiplied, behind-to-front, testing depth without writing it.
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  drawBatches(meshBatcher_->blended());
  glDepthMask(GL_TRUE);
  SJ_GL_CHECK("glDrawElementsInstanced (meshes)");
}

// Runs after DrawMeshes and relies on the depth function set there. Opaque surfaces hide the
// particles behind them, while particles write no depth and so do not cut holes in one another.
void Gles3Renderer::DrawParticles(const RenderFrame& frame) {
  stats_.particles = particles_->Build(frame);
  if (stats_.particles == 0) return;
  const CameraData& camera = frame.camera;
  const auto& particle = programs_->particle;
  particle.program.Use();
  const Mat4 viewProjection = camera.projection * camera.view;
  // The view matrix's rows are the camera's axes in world space.
  const Vec3 right(camera.view[0][0], camera.view[1][0], camera.view[2][0]);
  const Vec3 up(camera.view[0][1], camera.view[1][1], camera.view[2][1]);
  glUniformMatrix4fv(particle.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniform3fv(particle.cameraRight, 1, glm::value_ptr(right));
  glUniform3fv(particle.cameraUp, 1, glm::value_ptr(up));
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  particles_->Draw();
  ++stats_.drawCalls;
  glDepthMask(GL_TRUE);
}

void Gles3Renderer::DrawUi(const RenderFrame& frame) {
  stats_.uiCalls = ui_->Build(frame.ui, *textures_);
  if (stats_.uiCalls == 0) return;
  const auto& ui = programs_->ui;
  ui.program.Use();
  // Clip space is 2 units across, so this is the size of one pixel in it: at a width of 800 that
  // is 0.0025, and 400 pixels span 1 unit.
  glUniform2f(ui.pixelToClip, 2.0f / static_cast<float>(frame.width), 2.0f / static_cast<float>(frame.height));
  // With the depth test off the UI covers the scene whatever its depth, and later UI calls cover
  // earlier ones.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glActiveTexture(GL_TEXTURE0 + gles3::Programs::kTextureUnit);
  ui_->Draw();
  stats_.drawCalls += stats_.uiCalls;
}

// ready_ is tested first because target_ is null until Init has succeeded.
bool Gles3Renderer::ReadPixels(std::vector<std::uint8_t>* rgba, int* width, int* height) {
  return ready_ && target_->ReadPixels(rgba, width, height);
}

}  // namespace engine
