#pragma once
// The OpenGL ES 3.0 backend (WebGL2 in a browser). It draws RenderFrames: lit, instanced
// meshes with a soft shadow map, blended meshes and particles, then the UI with its
// distance-field text, all into a multisampled buffer (on a GPU) that is resolved and copied
// to the window. Meshes and textures are uploaded once and kept by id and revision.
//
// Construct, Init and destroy it while its OpenGL ES 3.0 context is current; the front-end
// that made the context swaps the window after Draw. Front faces wind clockwise on screen
// (Mesh.h, Camera.h).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine::gles3 {
class MeshBatcher;
class MeshCache;
class ParticleBatcher;
struct Programs;
class RenderTarget;
class ShadowMap;
class TextureCache;
class UiBatcher;
}  // namespace engine::gles3

namespace engine {

struct CameraData;

class Gles3Renderer final : public Renderer {
 public:
  // What the last Draw did.
  struct FrameStats {
    int drawCalls = 0;
    int shadowCalls = 0;    // of drawCalls, into the shadow map
    int meshInstances = 0;  // mesh draws that reached the GPU
    int uiCalls = 0;
    int particles = 0;
    bool shadowPass = false;
  };

  Gles3Renderer();
  ~Gles3Renderer() override;
  Gles3Renderer(const Gles3Renderer&) = delete;
  Gles3Renderer& operator=(const Gles3Renderer&) = delete;

  // Compiles the shaders and makes the fixed buffers; false with the reason in `error`. Until
  // it succeeds Draw draws nothing.
  bool Init(std::string* error);

  void Draw(const RenderFrame& frame) override;
  bool ReadPixels(std::vector<std::uint8_t>* rgba, int* width, int* height) override;

  int lastDrawCalls() const { return stats_.drawCalls; }
  const FrameStats& lastFrameStats() const { return stats_; }
  // Samples per pixel to draw with, capped at what the context offers; 0 or 1 draws without
  // multisampling. By default 4 on a GPU, and 1 on a software rasteriser (llvmpipe,
  // SwiftShader), where resolving 4 samples alone costs more than the rest of a frame.
  void SetSamples(int samples) { wantedSamples_ = samples; }
  // Samples per pixel of the last frame's buffer; 0 when single-sampled.
  int samples() const;
  // Whether the context draws on the CPU (Init tells from the renderer's name).
  bool softwareRasterizer() const { return softwareRasterizer_; }

  // Off, every mesh draw is a call of its own: for comparing with instanced drawing.
  void SetInstancing(bool on) { instancing_ = on; }

  const gles3::MeshCache& meshCache() const { return *meshes_; }
  const gles3::TextureCache& textureCache() const { return *textures_; }

 private:
  void DrawShadowPass(const RenderFrame& frame);
  // The camera's soft backdrop over the clear colour, when it asks for one.
  void DrawBackdrop(const CameraData& camera);
  void DrawMeshes(const RenderFrame& frame);
  void DrawParticles(const RenderFrame& frame);
  void DrawUi(const RenderFrame& frame);

  bool ready_ = false;
  bool instancing_ = true;
  bool reportedFault_ = false;
  bool softwareRasterizer_ = false;
  int wantedSamples_ = -1;  // -1: by the rasteriser
  FrameStats stats_;
  std::unique_ptr<gles3::Programs> programs_;
  std::unique_ptr<gles3::RenderTarget> target_;
  std::unique_ptr<gles3::MeshCache> meshes_;
  std::unique_ptr<gles3::TextureCache> textures_;
  std::unique_ptr<gles3::MeshBatcher> meshBatcher_;
  std::unique_ptr<gles3::ShadowMap> shadowMap_;
  std::unique_ptr<gles3::ParticleBatcher> particles_;
  std::unique_ptr<gles3::UiBatcher> ui_;
};

}  // namespace engine
