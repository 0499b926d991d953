#include "engine/ui/UiRenderer.h"

#include "engine/platform/Gl.h"

#include <string>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/render/GlProgram.h"
#include "engine/ui/CanvasBatch.h"
#include "engine/ui/Font.h"
#include "engine/ui/UiMaterial.h"
#include "engine/ui/UiTexture.h"

namespace engine {
namespace {
// Shared by the built-in program and every material program, so they all take the same vertex
// layout and need uScreen. Positions count from the bottom left corner: on a 1920x1080 screen (0,
// 0) maps to (-1, -1) and (960, 540) to (0, 0). The mode is flat because blending it between
// corners could cross the fragment shader's thresholds.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aMode;
uniform vec2 uScreen;
out vec2 vUV;
out vec4 vColor;
flat out float vMode;
void main() {
  vUV = aUV;
  vColor = aColor;
  vMode = aMode;
  gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Put in front of every fragment body, so a material's source must not repeat the version line or
// these declarations.
const char* kPrelude = R"(#version 330 core
in vec2 vUV;
in vec4 vColor;
flat in float vMode;
uniform sampler2D uMainTex;
uniform sampler2D uAtlas;
out vec4 fragColor;
)";

// The mode is a float, so the tests sit halfway between whole values: 0 samples the picture, 1
// takes the atlas's red channel as glyph coverage, and 2 fills with the vertex colour alone.
const char* kStandardBody = R"(
void main() {
  if (vMode > 1.5) {
    fragColor = vColor;
  } else if (vMode > 0.5) {
    fragColor = vec4(vColor.rgb, vColor.a * texture(uAtlas, vUV).r);
  } else {
    fragColor = vColor * texture(uMainTex, vUV);
  }
}
)";

// Returns 0 after logging when the build fails, and callers test for that. On success the new
// program is left current, so Draw selects its program again after any call that can get here.
GLuint Link(const std::string& fragmentBody) {
  std::string log;
  const std::string fragment = std::string(kPrelude) + fragmentBody;
  const GLuint program = BuildGlProgram(kVertex, fragment.c_str(), &log);
  if (!program) {
    Log::Error(FormatText("UiRenderer: shader does not build: {0}", log));
    return 0;
  }
  glUseProgram(program);
  // glUniform writes to the current program, hence the glUseProgram above. Sampler units are
  // program state, so setting them once is enough. A body that does not use one of the samplers
  // gets location -1, which GL ignores.
  glUniform1i(glGetUniformLocation(program, "uMainTex"), 0);
  glUniform1i(glGetUniformLocation(program, "uAtlas"), 1);
  return program;
}
}  // namespace

struct UiRenderer::Impl {
  GLuint vao = 0, vbo = 0, ebo = 0;
  GLuint standard = 0;
  GLuint white = 0;
  // Two copies of the glyph atlas, taking turns when it changes: the one being filled is not the
  // one the frame still being rasterised reads, so the upload need not wait for that frame.
  GLuint atlases[2] = {0, 0};
  // Both start at 0, so a font version other than 0 leads to an upload on the first Draw.
  uint64_t atlasVersions[2] = {0, 0};
  int atlas = 0;  // the copy in use
  size_t vertexCapacity = 0;  // bytes
  size_t quadCapacity = 0;
  struct Texture {
    GLuint id = 0;
    uint64_t version = 0;
  };
  std::unordered_map<ObjectId, Texture, ObjectIdHash> textures;
  struct Program {
    GLuint id = 0;
    // Also remembers -1 for properties the shader lacks, so those are not looked up again.
    std::unordered_map<int, GLint> locations;
    std::unordered_map<GLint, GLenum> types;  // uniform location -> declared type
  };
  // One program per shader source, shared by every material with that source: a material made
  // anew (a graph that changes its settings) reuses the compiled program.
  std::unordered_map<std::string, Program> programs;
  struct MaterialProgram {
    // Both pointers aim into an entry of programs. An unordered_map keeps its elements in place
    // when it rehashes, and nothing erases from programs, so they stay valid; erasing entries
    // there would have to clear these too.
    const std::string* source = nullptr;  // the key in programs
    Program* program = nullptr;
  };
  std::unordered_map<ObjectId, MaterialProgram, ObjectIdHash> materials;
  std::vector<float> packed;  // reused for arrays that do not fill their last vec4

  // Binds on whichever unit is active, so the caller selects unit 0 first. A null texture returns
  // the white pixel without binding it, which is why Draw binds the result itself; sampling white
  // leaves the vertex colour unchanged.
  GLuint TextureFor(const UiTexture* texture) {
    if (!texture) return white;
    Texture& t = textures[texture->GetId()];
    if (!t.id) glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    // A new entry has version 0 while a UiTexture starts at 1, so the first use uploads. The
    // filter is set in here as well, so a change to smooth shows after the next MarkChanged.
    if (t.version != texture->Version()) {
      t.version = texture->Version();
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->Width(), texture->Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   texture->Pixels().data());
      const GLint filter = texture->smooth ? GL_LINEAR : GL_NEAREST;
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    return t.id;
  }

  // Looks up by material first, then by source text, and links when the source is new. Null means
  // the shader did not build and Draw falls back to the standard program. The failed entry stays
  // with id 0, so the same source is neither compiled nor logged again.
  Program* ProgramFor(const UiMaterial& material) {
    auto known = materials.find(material.GetId());
    // The source is compared as well as the id because a material may change its shader; it is
    // then pointed at another program below.
    if (known != materials.end() && *known->second.source == material.FragmentSource())
      return known->second.program->id ? known->second.program : nullptr;
    if (known == materials.end()) {
      // A material seen for the first time: forget the ones that are gone.
      std::erase_if(materials, [](const auto& entry) { return ObjectStore::Resolve(entry.first) == nullptr; });
    }
    auto [it, added] = programs.try_emplace(material.FragmentSource());
    Program& p = it->second;
    if (added) {
      p.id = Link(it->first);
      if (p.id) {
        GLint count = 0;
        glGetProgramiv(p.id, GL_ACTIVE_UNIFORMS, &count);
        for (GLint i = 0; i < count; ++i) {
          char uniformName[256];
          GLint size = 0;
          GLenum type = 0;
          glGetActiveUniform(p.id, static_cast<GLuint>(i), sizeof uniformName, nullptr, &size, &type, uniformName);
          // Keyed by location because GL reports an array as "name[0]" while properties use the
          // plain name; both give the same location, so ApplyMaterial finds the type either way.
          p.types[glGetUniformLocation(p.id, uniformName)] = type;
        }
      }
    }
    materials[material.GetId()] = {&it->first, &p};
    return p.id ? &p : nullptr;
  }

  GLint Location(Program& p, int property) {
    auto it = p.locations.find(property);
    if (it != p.locations.end()) return it->second;
    const GLint loc = glGetUniformLocation(p.id, UiMaterial::PropertyName(property).c_str());
    p.locations.emplace(property, loc);
    return loc;
  }

  // Writes to the current program, so p must already be in use. Properties the shader does not
  // declare, or that were optimised away, have location -1 and are skipped.
  void ApplyMaterial(Program& p, const UiMaterial& m) {
    for (const auto& [id, v] : m.Floats()) {
      if (GLint loc = Location(p, id); loc >= 0) glUniform1f(loc, v);
    }
    for (const auto& [id, v] : m.Ints()) {
      // Shaders may declare integer properties as int or float.
      if (GLint loc = Location(p, id); loc >= 0) {
        // GL rejects glUniform1i on a float uniform and would leave the old value in place, so the
        // declared type picks the call.
        if (p.types[loc] == GL_FLOAT) {
          glUniform1f(loc, static_cast<float>(v));
        } else {
          glUniform1i(loc, v);
        }
      }
    }
    for (const auto& [id, c] : m.Colors()) {
      if (GLint loc = Location(p, id); loc >= 0) glUniform4f(loc, c.r, c.g, c.b, c.a);
    }
    for (const auto& [id, a] : m.FloatArrays()) {
      GLint loc = Location(p, id);
      if (loc < 0 || a.empty()) continue;
      // Long arrays may be declared as vec4[N / 4]: four values to a uniform vector, so they fit
      // the uniform space GL 3.3 guarantees.
      if (p.types[loc] == GL_FLOAT_VEC4) {
        // Rounds up: 10 values need (10 + 3) / 4 = 3 vectors, that is 12 floats with the last two
        // zero. Without the padding GL would read past the end of the array.
        const size_t vectors = (a.size() + 3) / 4;
        const float* data = a.data();
        if (a.size() % 4 != 0) {
          // The last vector takes the remaining values, padded with zeros (none are dropped).
          packed.assign(a.begin(), a.end());
          packed.resize(vectors * 4, 0.0f);
          data = packed.data();
        }
        glUniform4fv(loc, static_cast<GLsizei>(vectors), data);
      } else {
        glUniform1fv(loc, static_cast<GLsizei>(a.size()), a.data());
      }
    }
  }

  // Grows the shared index buffer. The pattern is the same for every batch, so it is rebuilt only
  // when a batch has more quads than any before. After the initial 1024, a request for 1025 gives
  // max(1025, 2304) = 2304 quads.
  void EnsureQuads(size_t quads) {
    if (quads <= quadCapacity) return;
    quadCapacity = std::max<size_t>(quads, quadCapacity * 2 + 256);
    std::vector<uint32_t> indices(quadCapacity * 6);
    for (size_t q = 0; q < quadCapacity; ++q) {
      const uint32_t b = static_cast<uint32_t>(q * 4);
      uint32_t* i = &indices[q * 6];
      // Two triangles sharing the diagonal from corner 0 to corner 2; quad 1 gets 4, 5, 6 and 4,
      // 6, 7. Each quad's four vertices must therefore lie in order around its edge.
      i[0] = b;
      i[1] = b + 1;
      i[2] = b + 2;
      i[3] = b;
      i[4] = b + 2;
      i[5] = b + 3;
    }
    // The element buffer binding belongs to the bound vertex array, so the renderer's own must be
    // bound here, as it is in the constructor and in Draw.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
  }
};

UiRenderer::UiRenderer() : impl_(std::make_unique<Impl>()) {
  Impl& m = *impl_;
  m.standard = Link(kStandardBody);
  glGenVertexArrays(1, &m.vao);
  // From here until it is unbound, the vertex array records the attribute layout and the index
  // buffer. Each glVertexAttribPointer also captures the buffer bound to GL_ARRAY_BUFFER, so vbo
  // has to be bound before those calls.
  glBindVertexArray(m.vao);
  glGenBuffers(1, &m.vbo);
  glGenBuffers(1, &m.ebo);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
  const GLsizei stride = sizeof(UiVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, u)));
  glEnableVertexAttribArray(2);
  // Four bytes normalised to 0..1, so 255 reaches the shader as 1.0.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(UiVertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, mode)));
  m.EnsureQuads(1024);
  glBindVertexArray(0);

  const uint8_t whitePixel[4] = {255, 255, 255, 255};
  glGenTextures(1, &m.white);
  glBindTexture(GL_TEXTURE_2D, m.white);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, whitePixel);
  // The default minifying filter expects mipmaps, and a texture without them would be incomplete
  // and not sample properly.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  glGenTextures(2, m.atlases);
  for (GLuint atlas : m.atlases) {
    glBindTexture(GL_TEXTURE_2D, atlas);
    // Reserves storage without data; Draw fills it with glTexSubImage2D, which needs the size to
    // be set already.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, Font::kAtlasSize, Font::kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
}

// Defined here because the unique_ptr needs the complete Impl to delete it. The GL context must
// still be current for these calls.
UiRenderer::~UiRenderer() {
  Impl& m = *impl_;
  for (auto& [id, t] : m.textures) glDeleteTextures(1, &t.id);
  for (auto& [source, p] : m.programs) {
    if (p.id) glDeleteProgram(p.id);
  }
  glDeleteTextures(1, &m.white);
  glDeleteTextures(2, m.atlases);
  glDeleteBuffers(1, &m.vbo);
  glDeleteBuffers(1, &m.ebo);
  glDeleteVertexArrays(1, &m.vao);
  if (m.standard) glDeleteProgram(m.standard);
}

void UiRenderer::Draw(const CanvasBatch* const* batches, size_t count, Vector2 screenSize) {
  Impl& m = *impl_;
  drawCalls_ = 0;
  // Without the built-in program there is nothing to fall back on, so the call ends before
  // touching any GL state and the draw count stays 0.
  if (!m.standard) return;
  // The 3D pass may rely on its own state; leave it as we found it.
  const GLboolean depth = glIsEnabled(GL_DEPTH_TEST), cull = glIsEnabled(GL_CULL_FACE), blend = glIsEnabled(GL_BLEND);
  GLint program = 0;
  glGetIntegerv(GL_CURRENT_PROGRAM, &program);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Colour uses ordinary alpha blending, while alpha has a source factor of one so that coverage
  // adds up. Alpha 0.5 over an opaque target gives 0.5 + 1 * 0.5 = 1; with the colour factors it
  // would fall to 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(m.vao);

  Font& font = Font::Default();
  glActiveTexture(GL_TEXTURE1);
  // When the copy in use is out of date, switch to the other one. The second test then looks at
  // that copy and uploads if it is stale too. With an unchanged font both tests fail and no pixels
  // are sent.
  if (m.atlasVersions[m.atlas] != font.AtlasVersion()) m.atlas ^= 1;
  const GLuint atlas = m.atlases[m.atlas];
  glBindTexture(GL_TEXTURE_2D, atlas);
  if (m.atlasVersions[m.atlas] != font.AtlasVersion()) {
    m.atlasVersions[m.atlas] = font.AtlasVersion();
    // Atlas rows are one byte per texel with no padding, so GL must not assume its default
    // four-byte row alignment.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, Font::kAtlasSize, Font::kAtlasSize, GL_RED, GL_UNSIGNED_BYTE,
                    font.AtlasPixels().data());
  }

  for (size_t b = 0; b < count; ++b) {
    const CanvasBatch& batch = *batches[b];
    const auto& vertices = batch.Vertices();
    if (vertices.empty()) continue;
    m.EnsureQuads(batch.QuadCount());
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    const size_t bytes = vertices.size() * sizeof(UiVertex);
    if (bytes > m.vertexCapacity) {
      // Reserves twice the need so that slowly growing batches do not reallocate each time: 1000
      // bytes reserve 2000.
      m.vertexCapacity = bytes * 2;
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.vertexCapacity), nullptr, GL_DYNAMIC_DRAW);
    }
    // Every batch overwrites the buffer from the start. GL runs commands in order, so draws
    // already issued for the previous batch still read their own vertices.
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices.data());
    for (const UiDrawCommand& cmd : batch.Commands()) {
      // Hides the outer program, which holds the caller's program until it is restored at the end.
      GLuint program = m.standard;
      Impl::Program* custom = cmd.material ? m.ProgramFor(*cmd.material) : nullptr;
      if (custom) program = custom->id;
      glUseProgram(program);
      // Set for every command because uniforms belong to a program and the screen size may have
      // changed since that program was last used.
      glUniform2f(glGetUniformLocation(program, "uScreen"), screenSize.x, screenSize.y);
      if (custom) m.ApplyMaterial(*custom, *cmd.material);
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, m.TextureFor(cmd.texture));
      glActiveTexture(GL_TEXTURE1);
      glBindTexture(GL_TEXTURE_2D, atlas);
      // The last argument is a byte offset into the index buffer: firstQuad 10 starts at 10 * 6 *
      // 4 = 240. The indices count from the batch's first vertex, so firstQuad does too.
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.quadCount * 6), GL_UNSIGNED_INT,
                     reinterpret_cast<void*>(static_cast<uintptr_t>(cmd.firstQuad) * 6 * sizeof(uint32_t)));
      ++drawCalls_;
    }
  }
  glBindVertexArray(0);
  glActiveTexture(GL_TEXTURE0);
  if (depth) glEnable(GL_DEPTH_TEST);
  if (cull) glEnable(GL_CULL_FACE);
  if (!blend) glDisable(GL_BLEND);
  glUseProgram(static_cast<GLuint>(program));
}

}  // namespace engine
