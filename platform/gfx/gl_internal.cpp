/*
 * Wraps the OpenGL steps that can fail and turns their failures into text. LinkProgram compiles
 * both stages through CompileStage, fixes the attribute slots and hands the finished program to
 * the caller, who then owns it. These calls need a current context, which HasContext can test
 * beforehand.
 */
#include "platform/gfx/gl_internal.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/log.h"

namespace engine::gl {

namespace {

#ifndef NDEBUG
// Built only in debug, like the branch of CheckError that uses it.
const char* ErrorName(GLenum e) {
  switch (e) {
    case GL_INVALID_ENUM:
      return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE:
      return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION:
      return "GL_INVALID_OPERATION";
    case GL_INVALID_FRAMEBUFFER_OPERATION:
      return "GL_INVALID_FRAMEBUFFER_OPERATION";
    case GL_OUT_OF_MEMORY:
      return "GL_OUT_OF_MEMORY";
    default:
      return "unknown GL error";
  }
}
#endif

// The caller must delete the returned shader. On failure the result is 0, error holds the reason
// and no shader object is left behind.
GLuint CompileStage(GLenum stage, const std::string& source, std::string& error) {
  GLuint shader = glCreateShader(stage);
  if (!shader) {
    error = "glCreateShader failed (no GL context?)";
    return 0;
  }
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok) return shader;
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // The log length can be 0; one zeroed char still makes log.data() a valid empty string.
  std::vector<char> log(std::max(length, 1));
  glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
  error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
          " shader did not compile: " + log.data();
  glDeleteShader(shader);
  return 0;
}

}  // namespace

// Release builds return true without asking GL, so the result must not steer program logic.
bool CheckError(const char* where) {
#ifdef NDEBUG
  (void)where;
  return true;
#else
  bool clean = true;
  // A lost context can report errors forever; stop after a few.
  for (int i = 0; i < 8; ++i) {
    GLenum e = glGetError();
    if (e == GL_NO_ERROR) break;
    clean = false;
    Log(std::string("GL error ") + ErrorName(e) + " in " + where);
  }
  return clean;
#endif
}

GLuint LinkProgram(const std::string& vertexSource, const std::string& fragmentSource,
                   std::string& error) {
  error.clear();
  GLuint vs = CompileStage(GL_VERTEX_SHADER, vertexSource, error);
  if (!vs) return 0;
  GLuint fs = CompileStage(GL_FRAGMENT_SHADER, fragmentSource, error);
  if (!fs) {
    glDeleteShader(vs);
    return 0;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  // Attribute bindings take effect only at the next link, so they must precede glLinkProgram.
  glBindAttribLocation(program, kPositionSlot, "a_Position");
  glBindAttribLocation(program, kUVSlot, "a_UV");
  glBindAttribLocation(program, kColorSlot, "a_Color");
  glLinkProgram(program);
  // GL only marks attached shaders for deletion here; they go away together with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok) return program;
  GLint length = 0;
  glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
  std::vector<char> log(std::max(length, 1));
  glGetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
  error = std::string("program did not link: ") + log.data();
  glDeleteProgram(program);
  return 0;
}

bool HasContext() {
  // glGetString returns null when no context is current.
  return glGetString(GL_VERSION) != nullptr;
}

}  // namespace engine::gl
