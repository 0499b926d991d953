/*
 * Turns a vertex and a fragment source into a linked GL program through one compile helper, giving
 * 0 on failure and leaving no shader objects behind.
 */
#include "engine/render/GlProgram.h"

#include <epoxy/gl.h>

namespace engine {
namespace {

GLuint Compile(GLenum type, const char* source, std::string* log) {
  GLuint shader = glCreateShader(type);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char text[2048] = {};
    // The zeroed buffer holds at most 2047 characters, so a longer message is cut short.
    glGetShaderInfoLog(shader, sizeof text - 1, nullptr, text);
    if (log) *log += text;
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

unsigned BuildGlProgram(const char* vertexSource, const char* fragmentSource, std::string* log) {
  GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, log);
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, log);
  // Tested only after both stages have compiled, so the log collects the errors of both.
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return 0;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // Attached shaders are only marked for deletion here; GL frees them together with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char text[2048] = {};
    glGetProgramInfoLog(program, sizeof text - 1, nullptr, text);
    if (log) *log += text;
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

}  // namespace engine
