#include "engine/render/gles3/ShadowMap.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/gles3/GlErrors.h"

namespace engine::gles3 {

ShadowMap::~ShadowMap() {
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (depth_) glDeleteTextures(1, &depth_);
}

bool ShadowMap::Init(std::string* error) {
  glGenTextures(1, &depth_);
  glBindTexture(GL_TEXTURE_2D, depth_);
  glTexStorage2D(GL_TEXTURE_2D, 1, GL_DEPTH_COMPONENT24, kSize, kSize);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Sampled through a sampler2DShadow: the lookup compares, and linear filtering blends the
  // four nearest comparisons.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  SJ_GL_CHECK("ShadowMap::Init");
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    if (error) *error = "the shadow map's frame buffer is not complete (status " + std::to_string(status) + ")";
    return false;
  }
  return true;
}

bool ShadowMap::Fit(Vec3 lightDirection, std::span<const WorldBox> casters, std::span<const WorldBox> receivers) {
  if (casters.empty()) return false;
  const Vec3 direction = glm::normalize(lightDirection);
  const Vec3 up = std::abs(direction.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
  // Right-handed: the light looks down its view space's -z.
  const Mat4 view = glm::lookAt(Vec3(0), direction, up);
  const glm::mat3 turn(view);
  const glm::mat3 spread(glm::abs(turn[0]), glm::abs(turn[1]), glm::abs(turn[2]));
  constexpr float kHuge = std::numeric_limits<float>::max();
  Vec3 low(kHuge), high(-kHuge);
  for (const WorldBox& box : casters) {
    const Vec3 centre = turn * box.centre;
    const Vec3 half = spread * box.halfSize;
    low = glm::min(low, centre - half);
    high = glm::max(high, centre + half);
  }
  // Receivers only widen the depth range: a floor far below its casters must still compare.
  float deepest = low.z;
  for (const WorldBox& box : receivers) {
    const float centre = glm::dot(glm::vec3(turn[0][2], turn[1][2], turn[2][2]), box.centre);
    const float half = glm::dot(glm::vec3(spread[0][2], spread[1][2], spread[2][2]), box.halfSize);
    deepest = std::min(deepest, centre - half);
  }
  // A square box, never narrower than kSmallestSpan: texels keep one size from board to board,
  // and so does the width of the filtered penumbra, about four texels.
  const Vec2 middle = (Vec2(low) + Vec2(high)) * 0.5f;
  const float half = std::max({high.x - low.x, high.y - low.y, kSmallestSpan}) * 0.5f * (1.0f + 8.0f / kSize);
  const float margin = half * 8.0f / kSize;
  const Mat4 projection = glm::ortho(middle.x - half, middle.x + half, middle.y - half, middle.y + half,
                                     -high.z - margin, -deepest + margin);
  lightViewProjection_ = projection * view;
  texelWorldSize_ = 2.0f * half / kSize;
  return true;
}

void ShadowMap::BeginPass() const {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, kSize, kSize);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  // Open meshes (a rope's tube, a flat pad) must cast from either side.
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(2.0f, 4.0f);
}

void ShadowMap::EndPass() const {
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace engine::gles3
