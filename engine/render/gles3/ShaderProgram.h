#pragma once
// One linked GLSL ES 3.00 program: a vertex and a fragment shader. Attribute locations are
// fixed in the sources (layout(location = n)), so only uniforms are looked up, once, by name.
#include <string>

#include "engine/render/gles3/Gl.h"

namespace engine::gles3 {

class ShaderProgram {
 public:
  ShaderProgram() = default;
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;
  ~ShaderProgram();

  // Compiles and links; false with the compiler's log, prefixed by `name` and the stage, in
  // `error`.
  bool Build(const char* name, const char* vertexSource, const char* fragmentSource, std::string* error);

  GLuint id() const { return program_; }
  void Use() const { glUseProgram(program_); }
  // -1 when the program has no such active uniform (the compiler may drop unused ones).
  GLint Uniform(const char* uniformName) const;

 private:
  GLuint program_ = 0;
};

}  // namespace engine::gles3
