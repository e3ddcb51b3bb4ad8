/*
 * Prepares and issues the particle draw from two vertex streams recorded in one vertex array: four
 * corners shared by every quad, and one record per particle with its centre, size and colour.
 * Build orders lightweight indices by view depth, packs the records in that order and uploads
 * them. Draw relies on the count and buffer contents left by the last Build, so Build comes first
 * in each frame. The GL context has to be current from construction to destruction.
 */
#include "engine/render/gles3/ParticleBatcher.h"

#include <algorithm>

#include "engine/render/RenderFrame.h"
#include "engine/render/gles3/GlErrors.h"

namespace engine::gles3 {

ParticleBatcher::ParticleBatcher() {
  const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};  // a strip
  glGenVertexArrays(1, &vertexArray_);
  glGenBuffers(1, &cornerBuffer_);
  glGenBuffers(1, &instanceBuffer_);
  glBindVertexArray(vertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, cornerBuffer_);
  glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(kCornerLocation);
  glVertexAttribPointer(kCornerLocation, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  constexpr GLsizei stride = sizeof(ParticleInstance);
  glEnableVertexAttribArray(kParticleCentreLocation);
  glVertexAttribPointer(kParticleCentreLocation, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(ParticleInstance, centreAndSize)));
  // A divisor of 1 advances this attribute once per quad, while the corners keep the default 0 and
  // advance per vertex.
  glVertexAttribDivisor(kParticleCentreLocation, 1);
  glEnableVertexAttribArray(kParticleColorLocation);
  glVertexAttribPointer(kParticleColorLocation, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(ParticleInstance, color)));
  glVertexAttribDivisor(kParticleColorLocation, 1);
  glBindVertexArray(0);
  SJ_GL_CHECK("ParticleBatcher");
}

ParticleBatcher::~ParticleBatcher() {
  glDeleteVertexArrays(1, &vertexArray_);
  glDeleteBuffers(1, &cornerBuffer_);
  glDeleteBuffers(1, &instanceBuffer_);
}

int ParticleBatcher::Build(const RenderFrame& frame) {
  count_ = static_cast<int>(frame.particles.size());
  // The count is already stored, so an empty frame makes Draw do nothing instead of repeating the
  // previous particles.
  if (count_ == 0) return 0;
  const Mat4& view = frame.camera.view;
  order_.clear();
  for (int i = 0; i < count_; ++i) {
    const Vec3& p = frame.particles[static_cast<std::size_t>(i)].position;
    // The third row of the view matrix applied to the position, indexed column first; only this
    // one view-space coordinate is needed as a sort key.
    order_.push_back({view[0][2] * p.x + view[1][2] * p.y + view[2][2] * p.z + view[3][2], i});
  }
  std::stable_sort(order_.begin(), order_.end(), [](const Sorted& a, const Sorted& b) { return a.depth > b.depth; });
  instances_.resize(order_.size());
  for (std::size_t i = 0; i < order_.size(); ++i) {
    const ParticleDraw& particle = frame.particles[static_cast<std::size_t>(order_[i].index)];
    instances_[i] = ParticleInstance{{particle.position.x, particle.position.y, particle.position.z, particle.size},
                                     {particle.color.r, particle.color.g, particle.color.b, particle.color.a}};
  }
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  // Capacity counts instances and never shrinks: 100 particles reserve 256, 300 reserve 600, and a
  // later 500 still fits.
  if (instances_.size() > capacity_) capacity_ = std::max<std::size_t>(256, instances_.size() * 2);
  // Respecifying the storage with no data lets the driver hand out fresh memory rather than wait
  // for a draw still reading the old contents.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * sizeof(ParticleInstance)), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(instances_.size() * sizeof(ParticleInstance)),
                  instances_.data());
  SJ_GL_CHECK("ParticleBatcher::Build");
  return count_;
}

void ParticleBatcher::Draw() const {
  if (count_ == 0) return;
  glBindVertexArray(vertexArray_);
  glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, count_);
  SJ_GL_CHECK("glDrawArraysInstanced (particles)");
}

}  // namespace engine::gles3
