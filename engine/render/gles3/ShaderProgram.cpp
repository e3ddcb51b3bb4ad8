/*
 * Turns a pair of GLSL sources into one linked program and reports the driver's log when a step
 * fails. Build works on local objects and replaces the held program only after a successful link,
 * so a failed rebuild leaves the previous one usable. Uniform locations fetched before a
 * successful rebuild belong to the deleted program and must be looked up again.
 */
#include "engine/render/gles3/ShaderProgram.h"

#include <vector>

#include "engine/render/gles3/GlErrors.h"

namespace engine::gles3 {

namespace {

std::string InfoLog(GLuint object, bool isProgram) {
  GLint length = 0;
  if (isProgram) {
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  } else {
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  }
  // The reported length includes the terminating zero, so 1 means an empty log and 0 means none.
  if (length <= 1) return "(no log)";
  std::vector<char> text(static_cast<std::size_t>(length));
  if (isProgram) {
    glGetProgramInfoLog(object, length, nullptr, text.data());
  } else {
    glGetShaderInfoLog(object, length, nullptr, text.data());
  }
  return std::string(text.data());
}

// Returns 0 on failure, which is never a valid shader name. The log is read before the shader is
// deleted, since it goes with the object.
GLuint Compile(GLenum stage, const char* source, const char* name, std::string* error) {
  GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    if (error) {
      *error = std::string(name) + (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") +
               " shader does not compile: " + InfoLog(shader, false);
    }
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
  if (program_) glDeleteProgram(program_);
}

bool ShaderProgram::Build(const char* name, const char* vertexSource, const char* fragmentSource,
                          std::string* error) {
  GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, name, error);
  if (!vertex) return false;
  GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource, name, error);
  // The vertex shader already exists at this point and nothing else owns it, so it is released
  // here.
  if (!fragment) {
    glDeleteShader(vertex);
    return false;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  glLinkProgram(program);
  // The program keeps what it needs; the shader objects can go.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    if (error) *error = std::string(name) + " program does not link: " + InfoLog(program, true);
    glDeleteProgram(program);
    return false;
  }
  SJ_GL_CHECK("glLinkProgram");
  if (program_) glDeleteProgram(program_);
  program_ = program;
  return true;
}

// Requires a successful Build, as a program name of 0 cannot be queried.
GLint ShaderProgram::Uniform(const char* uniformName) const { return glGetUniformLocation(program_, uniformName); }

}  // namespace engine::gles3
