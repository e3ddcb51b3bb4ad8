#include "engine/render/gles3/GlErrors.h"

#include <set>
#include <string>

#include "engine/base/Log.h"
#include "engine/render/gles3/Gl.h"

namespace engine::gles3 {

namespace {

const char* ErrorName(GLenum error) {
  switch (error) {
    case GL_INVALID_ENUM: return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE: return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION: return "GL_INVALID_OPERATION";
    case GL_INVALID_FRAMEBUFFER_OPERATION: return "GL_INVALID_FRAMEBUFFER_OPERATION";
    case GL_OUT_OF_MEMORY: return "GL_OUT_OF_MEMORY";
    default: return "an unknown GL error";
  }
}

}  // namespace

bool CheckGlError(const char* call) {
  GLenum first = glGetError();
  if (first == GL_NO_ERROR) return false;
  // A context may queue several flags; drain them so they are not blamed on the next call.
  for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
  }
  // The renderer runs on the main thread only, like the rest of the engine.
  static std::set<std::string> reported;
  if (reported.insert(call).second) {
    Log::Error(std::string("GL: ") + call + " raised " + ErrorName(first) +
               " (reported once; later errors of this call are not logged)");
  }
  return true;
}

}  // namespace engine::gles3
