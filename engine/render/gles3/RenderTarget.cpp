/*
 * Owns the off-screen buffers a frame is drawn into and moves the finished image to the window.
 * Prepare comes first and returns quickly while nothing changed; BindForDrawing then directs the
 * draws, and ResolveAndPresent ends the frame. Both paths finish in the plain colour buffer, which
 * is what ReadPixels reads. Recreating the buffers clears the resolved flag, so reading fails
 * again until another frame is presented.
 */
#include "engine/render/gles3/RenderTarget.h"

#include <algorithm>
#include <cstring>

#include "engine/render/gles3/GlErrors.h"

namespace engine::gles3 {

namespace {

std::string FramebufferStatusName(GLenum status) {
  switch (status) {
    case GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT: return "an attachment is incomplete";
    case GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT: return "it has no attachment";
    case GL_FRAMEBUFFER_INCOMPLETE_MULTISAMPLE: return "its attachments' sample counts differ";
    case GL_FRAMEBUFFER_UNSUPPORTED: return "the formats are not supported together";
    default: return "status " + std::to_string(status);
  }
}

}  // namespace

RenderTarget::~RenderTarget() { Release(); }

// Returns the object to its empty state, so it can be called repeatedly or on a half-built target.
// The wanted sample count goes back to -1 so that the next Prepare builds afresh.
void RenderTarget::Release() {
  if (multisampleFramebuffer_) glDeleteFramebuffers(1, &multisampleFramebuffer_);
  if (plainFramebuffer_) glDeleteFramebuffers(1, &plainFramebuffer_);
  for (GLuint renderbuffer : {multisampleColor_, depth_, plainColor_}) {
    if (renderbuffer) glDeleteRenderbuffers(1, &renderbuffer);
  }
  multisampleFramebuffer_ = multisampleColor_ = depth_ = plainFramebuffer_ = plainColor_ = 0;
  width_ = height_ = samples_ = 0;
  wantedSamples_ = -1;
  resolved_ = false;
}

bool RenderTarget::Prepare(int width, int height, int wantedSamples, std::string* error) {
  // A window reported as 0 x 0 gets a 1 x 1 target, because zero-sized attachments make a
  // framebuffer incomplete.
  width = std::max(1, width);
  height = std::max(1, height);
  // The comparison uses the requested sample count, not the granted one. If 8 were asked for and 4
  // granted, comparing with samples_ would rebuild every buffer on each call.
  if (width == width_ && height == height_ && wantedSamples == wantedSamples_ && plainFramebuffer_) return true;
  Release();
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  // With a limit of 4, a request for 8 gives 4, 2 stays 2, and 1 or less gives 0, the
  // single-sampled path.
  const int samples = wantedSamples > 1 ? std::min(wantedSamples, static_cast<int>(maxSamples)) : 0;

  const auto renderbuffer = [width, height](GLuint* name, int count, GLenum format) {
    glGenRenderbuffers(1, name);
    glBindRenderbuffer(GL_RENDERBUFFER, *name);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, count, format, width, height);
  };
  GLenum status = GL_FRAMEBUFFER_COMPLETE;
  renderbuffer(&plainColor_, 0, GL_RGBA8);
  // Depth must have the same sample count as the colour it is paired with, so it follows the
  // framebuffer that is drawn into.
  renderbuffer(&depth_, samples > 1 ? samples : 0, GL_DEPTH_COMPONENT24);
  glGenFramebuffers(1, &plainFramebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, plainFramebuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, plainColor_);
  if (samples > 1) {
    // The plain framebuffer is checked while it is still bound; a bad result is kept, as the later
    // check runs only if this one passed.
    status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    renderbuffer(&multisampleColor_, samples, GL_RGBA8);
    glGenFramebuffers(1, &multisampleFramebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, multisampleFramebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, multisampleColor_);
  }
  // Attaches to whichever framebuffer was bound last: the multisampled one if it exists, otherwise
  // the plain one.
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  if (status == GL_FRAMEBUFFER_COMPLETE) status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  SJ_GL_CHECK("RenderTarget::Prepare");

  if (status != GL_FRAMEBUFFER_COMPLETE) {
    if (error) {
      *error = "the " + std::to_string(width) + " x " + std::to_string(height) + " frame buffer is not complete: " +
               FramebufferStatusName(status);
    }
    // Nothing half-built is kept, and the same request will be tried again on the next call.
    Release();
    return false;
  }
  width_ = width;
  height_ = height;
  wantedSamples_ = wantedSamples;
  samples_ = samples;
  return true;
}

void RenderTarget::BindForDrawing() const {
  glBindFramebuffer(GL_FRAMEBUFFER, multisampleFramebuffer_ ? multisampleFramebuffer_ : plainFramebuffer_);
  glViewport(0, 0, width_, height_);
}

void RenderTarget::ResolveAndPresent() {
  // The depth (and the samples, once resolved) are not needed again; saying so spares a tiled
  // GPU writing them out to memory.
  if (multisampleFramebuffer_) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, multisampleFramebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, plainFramebuffer_);
    // A blit from a multisampled to a single-sampled framebuffer resolves the samples. GL ES
    // requires equal rectangles and matching colour formats for this, hence RGBA8 on both sides.
    // It has to precede the invalidation, which discards its source.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    SJ_GL_CHECK("glBlitFramebuffer (resolve)");
    const GLenum dropped[] = {GL_COLOR_ATTACHMENT0, GL_DEPTH_ATTACHMENT};
    glBindFramebuffer(GL_FRAMEBUFFER, multisampleFramebuffer_);
    glInvalidateFramebuffer(GL_FRAMEBUFFER, 2, dropped);
  } else {
    // Only depth is dropped here, since this framebuffer's colour is still to be copied to the
    // window and may be read back.
    const GLenum dropped = GL_DEPTH_ATTACHMENT;
    glBindFramebuffer(GL_FRAMEBUFFER, plainFramebuffer_);
    glInvalidateFramebuffer(GL_FRAMEBUFFER, 1, &dropped);
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, plainFramebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  SJ_GL_CHECK("glBlitFramebuffer (to the window)");
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  resolved_ = true;
}

bool RenderTarget::ReadPixels(std::vector<std::uint8_t>* rgba, int* width, int* height) const {
  if (!resolved_ || !rgba) return false;
  const std::size_t row = static_cast<std::size_t>(width_) * 4;
  rgba->resize(row * static_cast<std::size_t>(height_));
  glBindFramebuffer(GL_READ_FRAMEBUFFER, plainFramebuffer_);
  // Rows must be packed tightly to match the computed row size. With an alignment of 8, a width of
  // 3 would pad its 12 bytes to 16 and overrun the vector.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rgba->data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  SJ_GL_CHECK("glReadPixels");
  // GL reads bottom row first; callers want the top first.
  std::vector<std::uint8_t> swap(row);
  // Rows are exchanged in pairs moving inwards: for a height of 5, 0 with 4 and 1 with 3, leaving
  // row 2 in place.
  for (int top = 0, bottom = height_ - 1; top < bottom; ++top, --bottom) {
    std::uint8_t* a = rgba->data() + row * static_cast<std::size_t>(top);
    std::uint8_t* b = rgba->data() + row * static_cast<std::size_t>(bottom);
    std::memcpy(swap.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, swap.data(), row);
  }
  if (width) *width = width_;
  if (height) *height = height_;
  return true;
}

}  // namespace engine::gles3
