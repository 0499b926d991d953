#include "engine/render/GlProgram.h"

#include "engine/platform/Gl.h"
#include "engine/render/ShaderSources.h"

namespace engine {
namespace {

// Every shader source opens with its desktop version line; in the browser the ES preamble takes its
// place, so the same GLSL runs as 3.30 core on the desktop and as ES 3.00 (WebGL 2) there, where
// floats and ints need a default precision. ES 3.00 has no noperspective; the one stage that
// asks for it draws at w = 1, where perspective-correct interpolation is the same.
constexpr std::string_view kPreamble =
    "#version 300 es\n"
    "precision highp float;\n"
    "precision highp int;\n"
    "precision highp sampler2D;\n"
    "#define noperspective\n";

std::string_view Chunk(std::string_view name) {
  if (name == "fog") return shaders::kFogChunk;
  if (name == "lighting") return shaders::kLightingChunk;
  if (name == "mesh_inputs") return shaders::kMeshInputsChunk;
  return {};
}

GLuint Compile(GLenum type, const char* source, std::string* log, std::string_view defines) {
  const std::string assembled = AssembleShaderSource(source, defines);
  const char* text = assembled.c_str();
  GLuint shader = glCreateShader(type);
  glShaderSource(shader, 1, &text, nullptr);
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

std::string AssembleShaderSource(std::string_view source, std::string_view defines) {
  std::string out;
  out.reserve(source.size() + defines.size() + 1024);
  bool afterVersion = defines.empty();
  size_t at = 0;
  while (at < source.size()) {
    size_t end = source.find('\n', at);
    end = end == std::string_view::npos ? source.size() : end + 1;
    const std::string_view line = source.substr(at, end - at);
    at = end;
    constexpr std::string_view kInclude = "#include <";
    const size_t close = line.find('>');
    const std::string_view chunk = line.starts_with(kInclude) && close != std::string_view::npos
                                       ? Chunk(line.substr(kInclude.size(), close - kInclude.size()))
                                       : std::string_view{};
    const bool version = line.starts_with("#version");
    out += version && kGlEs ? kPreamble : chunk.empty() ? line : chunk;
    if (!afterVersion && version) {
      if (out.back() != '\n') out += '\n';
      out += defines;
      afterVersion = true;
    }
  }
  return out;
}

unsigned BuildGlProgram(const char* vertexSource, const char* fragmentSource, std::string* log,
                        std::string_view fragmentDefines) {
  GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, log, {});
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, log, fragmentDefines);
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
