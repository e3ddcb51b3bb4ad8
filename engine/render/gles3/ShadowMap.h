#pragma once
// The depth of the scene as the directional light sees it, for soft shadows. Each frame the
// light's orthographic box is fitted around what casts a shadow (sideways) and everything that
// may receive one (in depth), so the map's texels go where shadows can fall. Receivers read it
// through a comparison sampler with linear filtering, which the lit shader takes at four
// points a texel apart: a 4 x 4 texel filter, so the penumbra's width is set by the texel's.
#include <span>
#include <string>

#include "engine/base/Math.h"
#include "engine/render/gles3/Gl.h"
#include "engine/render/gles3/MeshBatcher.h"

namespace engine::gles3 {

class ShadowMap {
 public:
  static constexpr int kSize = 512;
  // World units the map covers at the least: a board's width and more, for a texel of about
  // 0.012 units and a penumbra of about 0.05.
  static constexpr float kSmallestSpan = 8.0f;

  ShadowMap() = default;
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;
  ~ShadowMap();

  bool Init(std::string* error);
  // Fits the light's box; false when nothing casts a shadow (no pass is needed).
  bool Fit(Vec3 lightDirection, std::span<const WorldBox> casters, std::span<const WorldBox> receivers);
  // Binds the map for drawing depth into it, cleared, with a slope bias against acne.
  void BeginPass() const;
  void EndPass() const;

  GLuint depthTexture() const { return depth_; }
  const Mat4& lightViewProjection() const { return lightViewProjection_; }
  // World units one texel covers: how far the receivers' lookups step off their surface.
  float texelWorldSize() const { return texelWorldSize_; }

 private:
  GLuint depth_ = 0;
  GLuint framebuffer_ = 0;
  Mat4 lightViewProjection_{1};
  float texelWorldSize_ = 0;
};

}  // namespace engine::gles3
