#include "engine/render/gles3/RenderTarget.h"

#include <algorithm>
#include <cstring>

#include "engine/render/gles3/GlErrors.h"

namespace engine::gles3 {

namespace {

constexpr int kWantedSamples = 4;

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

void RenderTarget::Release() {
  if (multisampleFramebuffer_) glDeleteFramebuffers(1, &multisampleFramebuffer_);
  if (resolveFramebuffer_) glDeleteFramebuffers(1, &resolveFramebuffer_);
  GLuint renderbuffers[] = {multisampleColor_, multisampleDepth_, resolveColor_};
  for (GLuint renderbuffer : renderbuffers) {
    if (renderbuffer) glDeleteRenderbuffers(1, &renderbuffer);
  }
  multisampleFramebuffer_ = multisampleColor_ = multisampleDepth_ = 0;
  resolveFramebuffer_ = resolveColor_ = 0;
  width_ = height_ = 0;
  resolved_ = false;
}

bool RenderTarget::Prepare(int width, int height, std::string* error) {
  width = std::max(1, width);
  height = std::max(1, height);
  if (width == width_ && height == height_ && multisampleFramebuffer_) return true;
  Release();
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  samples_ = std::clamp(static_cast<int>(maxSamples), 0, kWantedSamples);

  glGenRenderbuffers(1, &multisampleColor_);
  glBindRenderbuffer(GL_RENDERBUFFER, multisampleColor_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, width, height);
  glGenRenderbuffers(1, &multisampleDepth_);
  glBindRenderbuffer(GL_RENDERBUFFER, multisampleDepth_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH_COMPONENT24, width, height);
  glGenFramebuffers(1, &multisampleFramebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, multisampleFramebuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, multisampleColor_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, multisampleDepth_);
  GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);

  glGenRenderbuffers(1, &resolveColor_);
  glBindRenderbuffer(GL_RENDERBUFFER, resolveColor_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glGenFramebuffers(1, &resolveFramebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, resolveFramebuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColor_);
  GLenum resolveStatus = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  SJ_GL_CHECK("RenderTarget::Prepare");

  if (status != GL_FRAMEBUFFER_COMPLETE || resolveStatus != GL_FRAMEBUFFER_COMPLETE) {
    if (error) {
      *error = "the " + std::to_string(width) + " x " + std::to_string(height) + " frame buffer is not complete: " +
               FramebufferStatusName(status != GL_FRAMEBUFFER_COMPLETE ? status : resolveStatus);
    }
    Release();
    return false;
  }
  width_ = width;
  height_ = height;
  return true;
}

void RenderTarget::BindForDrawing() const {
  glBindFramebuffer(GL_FRAMEBUFFER, multisampleFramebuffer_);
  glViewport(0, 0, width_, height_);
}

void RenderTarget::ResolveAndPresent() {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, multisampleFramebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFramebuffer_);
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  SJ_GL_CHECK("glBlitFramebuffer (resolve)");
  // The samples and depth are not needed again; saying so spares a tiled GPU writing them out.
  const GLenum dropped[] = {GL_COLOR_ATTACHMENT0, GL_DEPTH_ATTACHMENT};
  glBindFramebuffer(GL_FRAMEBUFFER, multisampleFramebuffer_);
  glInvalidateFramebuffer(GL_FRAMEBUFFER, 2, dropped);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFramebuffer_);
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
  glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFramebuffer_);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rgba->data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  SJ_GL_CHECK("glReadPixels");
  // GL reads bottom row first; callers want the top first.
  std::vector<std::uint8_t> swap(row);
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
