#include "engine/render/GlProgram.h"

#include <cstring>

#include "engine/platform/Gl.h"

namespace engine {
namespace {

// Every shader source opens with its desktop version line, which the target's preamble takes the
// place of: the same GLSL runs as 3.30 core on the desktop and as ES 3.00 (WebGL 2) in the browser,
// where floats and ints need a default precision. ES 3.00 has no noperspective; the one stage that
// asks for it draws at w = 1, where perspective-correct interpolation is the same.
constexpr const char* kPreamble = kGlEs ? "#version 300 es\n"
                                          "precision highp float;\n"
                                          "precision highp int;\n"
                                          "precision highp sampler2D;\n"
                                          "#define noperspective\n"
                                        : "#version 330 core\n";

const char* SkipVersionLine(const char* source) {
  if (std::strncmp(source, "#version", 8) != 0) return source;
  const char* end = std::strchr(source, '\n');
  return end ? end + 1 : source + std::strlen(source);
}

GLuint Compile(GLenum type, const char* source, std::string* log) {
  GLuint shader = glCreateShader(type);
  const char* parts[2] = {kPreamble, SkipVersionLine(source)};
  glShaderSource(shader, 2, parts, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char text[2048] = {};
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
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return 0;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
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
