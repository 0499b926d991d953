#include "engine/render/GraphicsDevice.h"

#include "engine/platform/Gl.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/mesh/Mesh.h"
#include "engine/render/GlProgram.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderSources.h"
#include "engine/render/Texture2D.h"

namespace engine {
namespace {
// Position 3, normal 3, uv 2 and colour 4 make 12 floats, or 48 bytes. The pool relies on the same
// size: 48 bytes are exactly three RGBA32F texels.
constexpr int kFloatsPerVertex = 12;
constexpr GLsizei kStride = kFloatsPerVertex * sizeof(float);
// Marks a location not looked up yet. It has to differ from -1, which GL returns for a uniform the
// program lacks, so that a miss is cached as well.
constexpr GLint kUnknown = -2;
// Texture units of the mesh pool, above the ones materials use.
constexpr GLint kVertexPoolUnit = 14, kIndexPoolUnit = 15;

// Describes the interleaved vertex to the bound vertex array, reading from the bound
// GL_ARRAY_BUFFER: position at byte 0, normal at 12, uv at 24 and colour at 32. MeshFor and the
// callers of DrawDynamic must write their floats in this order.
void SetMeshAttributes() {
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<void*>(6 * sizeof(float)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<void*>(8 * sizeof(float)));
}

// Reallocates only when the data outgrows the store. With a capacity of 4800 bytes, an upload of
// 960 overwrites the front and leaves the rest stale, so the draw must go by its own index count
// and not by the buffer size. The capacity does not shrink.
void Upload(GLenum target, size_t bytes, const void* data, size_t& capacity) {
  if (bytes > capacity) {
    glBufferData(target, static_cast<GLsizeiptr>(bytes), data, GL_DYNAMIC_DRAW);
    capacity = bytes;
  } else if (bytes > 0) {
    glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
  }
}
}  // namespace

// One linked program with its cached uniform locations. GL keeps uniform values per program, which
// is why the frame stamp and the keyword list live here and not in the device.
struct GraphicsDevice::Program {
  GLuint id = 0;
  // A failed build stays in its cache slot with this flag set, so the error is logged once and the
  // compile is not retried at each draw.
  bool failed = false;
  // The device's frameStamp_ at the time the frame uniforms were last uploaded to this program; a
  // difference means they are out of date.
  uint64_t frameStamp = 0;
  GLint viewProj = -1, view = -1, proj = -1, cameraPos = -1, time = -1;
  GLint lightDir = -1, lightColor = -1, ambient = -1, fogOn = -1, fogColor = -1, fogRange = -1;
  // Uniform locations by property id, looked up on first use.
  std::vector<GLint> locations;
  // Locations of the scale and offset uniforms, named after the texture property with "_ST" added.
  // They share property ids with the table above, so they need a table of their own.
  std::vector<GLint> stLocations;
  std::vector<int> keywordIds;  // keyword uniforms this program has: reset to 0 before each material

  // Property ids index the table directly. The table grows with some slack: id 20 on an empty
  // table makes 36 slots, all kUnknown. The result is -1 when the program has no such uniform, and
  // callers skip the upload then.
  GLint Location(int id) {
    if (static_cast<size_t>(id) >= locations.size()) locations.resize(static_cast<size_t>(id) + 16, kUnknown);
    GLint& loc = locations[static_cast<size_t>(id)];
    if (loc == kUnknown) loc = glGetUniformLocation(this->id, Shader::PropertyName(id).c_str());
    return loc;
  }
  GLint StLocation(int id) {
    if (static_cast<size_t>(id) >= stLocations.size()) stLocations.resize(static_cast<size_t>(id) + 16, kUnknown);
    GLint& loc = stLocations[static_cast<size_t>(id)];
    if (loc == kUnknown) loc = glGetUniformLocation(this->id, (Shader::PropertyName(id) + "_ST").c_str());
    return loc;
  }
  // Uniforms the linked program does not use stay at -1, and Apply tests each one before it
  // uploads.
  void FindFrameUniforms() {
    viewProj = glGetUniformLocation(id, "uViewProj");
    view = glGetUniformLocation(id, "uView");
    proj = glGetUniformLocation(id, "uProj");
    cameraPos = glGetUniformLocation(id, "uCameraPosition");
    time = glGetUniformLocation(id, "uTime");
    lightDir = glGetUniformLocation(id, "uLightDirection");
    lightColor = glGetUniformLocation(id, "uLightColor");
    ambient = glGetUniformLocation(id, "uAmbient");
    fogOn = glGetUniformLocation(id, "uFogOn");
    fogColor = glGetUniformLocation(id, "uFogColor");
    fogRange = glGetUniformLocation(id, "uFogRange");
  }
};

GraphicsDevice::GraphicsDevice() {
  glGenVertexArrays(1, &emptyVao_);
  glGenBuffers(1, &instanceVbo_);
  glGenVertexArrays(1, &dynamicVao_);
  glGenBuffers(1, &dynamicVbo_);
  glGenBuffers(1, &dynamicIbo_);
  glBindVertexArray(dynamicVao_);
  glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, dynamicIbo_);
  SetMeshAttributes();
  glBindVertexArray(0);

  // The mesh pool lives in buffer textures; tiny limits (below a few meshes' worth) turn pooling off,
  // and so does ES 3.0 (WebGL 2), which has no buffer textures.
  GLint maxTexels = 0;
#if !defined(__EMSCRIPTEN__)
  glGetIntegerv(GL_MAX_TEXTURE_BUFFER_SIZE, &maxTexels);
#endif
  maxPoolTexels_ = maxTexels >= (1 << 20) ? maxTexels : 0;
  glGenTextures(1, &vertexPoolTexture_);
  glGenTextures(1, &indexPoolTexture_);
  glGenVertexArrays(1, &pooledVao_);
  glBindVertexArray(pooledVao_);
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  for (int col = 0; col < 4; ++col) {
    glEnableVertexAttribArray(static_cast<GLuint>(4 + col));
    glVertexAttribDivisor(static_cast<GLuint>(4 + col), 1);
  }
  glEnableVertexAttribArray(8);
  glVertexAttribDivisor(8, 1);
  glBindVertexArray(0);

  std::string log;
  skyProgram_ = std::make_unique<Program>();
  skyProgram_->id = BuildGlProgram(shaders::kSkyVertex, shaders::kSkyFragment, &log);
  if (!skyProgram_->id) Log::Error("sky shader: " + log);
  const char* skyUniforms[4] = {"uInverseViewProj", "uSkyTop", "uSkyHorizon", "uSkyGround"};
  for (int i = 0; i < 4; ++i) skyLocations_[i] = glGetUniformLocation(skyProgram_->id, skyUniforms[i]);
  staging_.reserve(4096);
}

GraphicsDevice::~GraphicsDevice() {
  for (auto* map : {&programs_, &pooledPrograms_}) {
    for (auto& [shader, variants] : *map) {
      for (auto& program : variants) {
        if (program && program->id) glDeleteProgram(program->id);
      }
    }
  }
  glDeleteBuffers(1, &vertexPool_);
  glDeleteBuffers(1, &indexPool_);
  glDeleteTextures(1, &vertexPoolTexture_);
  glDeleteTextures(1, &indexPoolTexture_);
  glDeleteVertexArrays(1, &pooledVao_);
  if (skyProgram_ && skyProgram_->id) glDeleteProgram(skyProgram_->id);
  for (auto& [mesh, gpu] : meshes_) {
    glDeleteVertexArrays(1, &gpu.vao);
    glDeleteBuffers(1, &gpu.vbo);
    glDeleteBuffers(1, &gpu.ibo);
  }
  for (auto& [texture, gpu] : textures_) glDeleteTextures(1, &gpu.name);
  glDeleteVertexArrays(1, &emptyVao_);
  glDeleteVertexArrays(1, &dynamicVao_);
  glDeleteBuffers(1, &instanceVbo_);
  glDeleteBuffers(1, &dynamicVbo_);
  glDeleteBuffers(1, &dynamicIbo_);
  if (frameInFlight_) glDeleteSync(static_cast<GLsync>(frameInFlight_));
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (colorTexture_) glDeleteTextures(1, &colorTexture_);
  if (depthBuffer_) glDeleteRenderbuffers(1, &depthBuffer_);
}

void GraphicsDevice::BeginFrame(int width, int height, bool toWindow) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  toWindow_ = toWindow;
  windowWidth_ = width;
  windowHeight_ = height;
  if (!toWindow && (!fbo_ || width != targetWidth_ || height != targetHeight_)) {
    if (!fbo_) {
      glGenFramebuffers(1, &fbo_);
      glGenTextures(1, &colorTexture_);
      glGenRenderbuffers(1, &depthBuffer_);
    }
    glBindTexture(GL_TEXTURE_2D, colorTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
      Log::Error("the frame target is incomplete");
    targetWidth_ = width;
    targetHeight_ = height;
  }
  BindFrameTarget();
  // Other drawing code (canvas masks) may leave these behind; clears and blits obey them.
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  ++frameStamp_;
  // Meshes that changed size or died leave holes in the pool; start it afresh when they dominate.
  if (poolGarbage_ > (1 << 16) && poolGarbage_ * 2 > vertexPoolUsed_) {
    pool_.clear();
    vertexPoolUsed_ = indexPoolUsed_ = poolGarbage_ = 0;
  }
  // A fresh instance store each frame: earlier draws keep the storage they used.
  if (instanceBytes_ > 0) glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  if (instanceBytes_ > 0)
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceBytes_), nullptr, GL_STREAM_DRAW);
  instanceCursor_ = 0;
  SetTransparentState(false);
}

void GraphicsDevice::BindFrameTarget() {
  glBindFramebuffer(GL_FRAMEBUFFER, toWindow_ ? 0 : fbo_);
  glViewport(0, 0, TargetWidth(), TargetHeight());
}

void GraphicsDevice::Clear(const Color& c, bool clearColor, bool clearDepth) {
  GLbitfield bits = 0;
  if (clearColor) {
    // The alpha of the given colour is ignored, because the view counts as opaque.
    glClearColor(c.r, c.g, c.b, 1.0f);
    bits |= GL_COLOR_BUFFER_BIT;
  }
  if (clearDepth) {
    // glClear obeys the depth mask, which transparent drawing and the sky turn off; without this
    // line the old depth would survive the clear.
    glDepthMask(GL_TRUE);
    bits |= GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
  }
  if (bits) glClear(bits);
}

bool GraphicsDevice::DrawsSky() const { return skyProgram_ && skyProgram_->id != 0; }

// Fills the background with a single triangle. It is meant to come after the opaque geometry,
// whose depth rejects the covered pixels, and before transparent surfaces, which need the sky
// beneath them to blend with.
void GraphicsDevice::DrawSky(const Matrix4& inverseViewProjection, const Color& top, const Color& horizon,
                             const Color& ground) {
  if (!skyProgram_->id) return;
  glUseProgram(skyProgram_->id);
  glUniformMatrix4fv(skyLocations_[0], 1, GL_FALSE, &inverseViewProjection[0][0]);
  glUniform3f(skyLocations_[1], top.r, top.g, top.b);
  glUniform3f(skyLocations_[2], horizon.r, horizon.g, horizon.b);
  glUniform3f(skyLocations_[3], ground.r, ground.g, ground.b);
  // At the far plane behind everything drawn so far: only the uncovered pixels are shaded.
  glEnable(GL_DEPTH_TEST);
  // Cleared depth is 1.0 by default, the same as the far plane, so GL_LESS would reject the sky
  // everywhere.
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  // The core profile refuses to draw without a vertex array, even when no attributes are read.
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++drawCalls_;
  // Brings back depth writes and culling for whatever is drawn next.
  SetTransparentState(false);
}

// Must come before the material calls of a view: the new stamp makes each program reload these
// values, and the fog flag also decides which variant ProgramFor picks. It may be called several
// times in a frame, for instance once per camera.
void GraphicsDevice::SetFrameUniforms(const FrameUniforms& uniforms) {
  frame_ = uniforms;
  ++frameStamp_;
}

void GraphicsDevice::SetTransparentState(bool transparent) {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  if (transparent) {
    glEnable(GL_BLEND);
    // Alpha gets its own factors so that the target keeps its coverage. A surface of alpha 0.5
    // over an opaque pixel gives 0.5 + 0.5 * 1 = 1; with the colour factors it would give 0.25 +
    // 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Transparent surfaces are tested against depth but do not write it, so one does not hide
    // another drawn later behind it. Blending still depends on the order, which is up to the
    // caller.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
  } else {
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    // The left-handed world winds front faces clockwise; the view keeps that on screen.
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
  }
}

GraphicsDevice::Program* GraphicsDevice::ProgramFor(const Material& material, bool pooled) {
  const Shader& shader = *material.GetShader();
  // Built-in fragment stages come in variants, with emission and fog fixed when they are built,
  // and without the texture reads of maps the material leaves unset (white: they change nothing).
  const bool builtIn = shader.GetKind() != Shader::Kind::Custom;
  size_t variant = 0;
  if (builtIn) {
    const auto& keywords = material.EnabledKeywords();
    if (std::find(keywords.begin(), keywords.end(), Material::kEmissionKeyword) != keywords.end()) variant |= 1;
    if (frame_.fog) variant |= 2;
    if (std::find(keywords.begin(), keywords.end(), Material::kEmissionInBaseAlphaKeyword) != keywords.end()) {
      variant |= 16;
    }
    for (const Material::TextureSlot& slot : material.Textures()) {
      if (slot.texture && slot.id == Material::kBaseMap) variant |= 4;
      if (slot.texture && slot.id == Material::kEmissionMap) variant |= 8;
    }
  }
  auto& slot = (pooled ? pooledPrograms_ : programs_)[&shader][variant];
  if (slot) return slot.get();
  auto program = std::make_unique<Program>();
  std::string log;
  const auto define = [&](const char* name, size_t bit) {
    return std::string("#define ") + name + (variant & bit ? " true\n" : " false\n");
  };
  const std::string defines = builtIn ? define("EMISSION", 1) + define("FOG", 2) + define("BASE_MAP", 4) +
                                            define("EMISSION_MAP", 8) + define("EMISSION_IN_BASE_ALPHA", 16)
                                      : std::string();
  program->id = BuildGlProgram(pooled ? shaders::kPooledVertex : shader.VertexSource().c_str(),
                               shader.FragmentSource().c_str(), &log, defines);
  if (!program->id) {
    program->failed = true;
    Log::Error(FormatText("shader '{0}' does not compile: {1}", shader.name, log));
  } else {
    program->FindFrameUniforms();
    if (pooled) {
      glUseProgram(program->id);
      glUniform1i(glGetUniformLocation(program->id, "uVertexPool"), kVertexPoolUnit);
      glUniform1i(glGetUniformLocation(program->id, "uIndexPool"), kIndexPoolUnit);
    }
  }
  slot = std::move(program);
  return slot.get();
}

bool GraphicsDevice::UseMaterial(const Material& material) { return Apply(ProgramFor(material, false), material); }

bool GraphicsDevice::UsePooledMaterial(const Material& material) {
  if (!SupportsPooling() || material.GetShader()->GetKind() == Shader::Kind::Custom) return false;
  if (!Apply(ProgramFor(material, true), material)) return false;
#if !defined(__EMSCRIPTEN__)
  glActiveTexture(GL_TEXTURE0 + kVertexPoolUnit);
  glBindTexture(GL_TEXTURE_BUFFER, vertexPoolTexture_);
  glActiveTexture(GL_TEXTURE0 + kIndexPoolUnit);
  glBindTexture(GL_TEXTURE_BUFFER, indexPoolTexture_);
  glActiveTexture(GL_TEXTURE0);
#endif
  return true;
}

// Makes the program current and loads the frame values, the material's properties, its keywords
// and its textures. Returns false for a failed program without touching GL state, so the caller
// must skip its draw.
bool GraphicsDevice::Apply(Program* p, const Material& material) {
  if (p->failed) return false;
  glUseProgram(p->id);
  // Without a depth test the comparison becomes GL_ALWAYS and the test stays enabled, because GL
  // stops writing depth altogether when GL_DEPTH_TEST is off.
  glDepthFunc(material.depthTest ? GL_LEQUAL : GL_ALWAYS);
  // Materials that share a program upload the frame values once per stamp, however many of them
  // are drawn.
  if (p->frameStamp != frameStamp_) {
    p->frameStamp = frameStamp_;
    const FrameUniforms& f = frame_;
    if (p->viewProj >= 0) glUniformMatrix4fv(p->viewProj, 1, GL_FALSE, &f.viewProjection[0][0]);
    if (p->view >= 0) glUniformMatrix4fv(p->view, 1, GL_FALSE, &f.view[0][0]);
    if (p->proj >= 0) glUniformMatrix4fv(p->proj, 1, GL_FALSE, &f.projection[0][0]);
    if (p->cameraPos >= 0) glUniform3fv(p->cameraPos, 1, &f.cameraPosition[0]);
    if (p->time >= 0) glUniform1f(p->time, f.time);
    if (p->lightDir >= 0) glUniform3fv(p->lightDir, 1, &f.lightDirection[0]);
    if (p->lightColor >= 0) glUniform3fv(p->lightColor, 1, &f.lightColor[0]);
    if (p->ambient >= 0) glUniform3fv(p->ambient, 1, &f.ambient[0]);
    if (p->fogOn >= 0) glUniform1i(p->fogOn, f.fog ? 1 : 0);
    if (p->fogColor >= 0) glUniform3fv(p->fogColor, 1, &f.fogColor[0]);
    if (p->fogRange >= 0) glUniform2fv(p->fogRange, 1, &f.fogRange[0]);
  }
  for (const auto& [id, v] : material.Vectors()) {
    if (GLint loc = p->Location(id); loc >= 0) glUniform4f(loc, v.x, v.y, v.z, v.w);
  }
  for (const auto& [id, v] : material.Floats()) {
    if (GLint loc = p->Location(id); loc >= 0) glUniform1f(loc, v);
  }
  for (const auto& [id, v] : material.Ints()) {
    if (GLint loc = p->Location(id); loc >= 0) glUniform1i(loc, v);
  }
  for (const auto& [id, values] : material.FloatArrays()) {
    if (GLint loc = p->Location(id); loc >= 0) glUniform1fv(loc, static_cast<GLsizei>(values.size()), values.data());
  }
  // Keywords are int uniforms: every one this program has seen goes back to 0 first.
  for (int id : p->keywordIds) glUniform1i(p->Location(id), 0);
  if (material.GetShader()->GetKind() == Shader::Kind::Lit &&
      std::find(p->keywordIds.begin(), p->keywordIds.end(), Material::kEmissionKeyword) == p->keywordIds.end() &&
      p->Location(Material::kEmissionKeyword) >= 0) {
    p->keywordIds.push_back(Material::kEmissionKeyword);
    glUniform1i(p->Location(Material::kEmissionKeyword), 0);
  }
  for (int id : material.EnabledKeywords()) {
    const GLint loc = p->Location(id);
    if (loc < 0) continue;
    // Remembers the keyword so that the loop above clears it the next time the program is applied.
    if (std::find(p->keywordIds.begin(), p->keywordIds.end(), id) == p->keywordIds.end()) p->keywordIds.push_back(id);
    glUniform1i(loc, 1);
  }
  // Units are handed out in order, and only to textures the program has a uniform for, so a
  // skipped slot leaves no gap.
  int unit = 0;
  for (const Material::TextureSlot& slot : material.Textures()) {
    const GLint loc = p->Location(slot.id);
    if (loc < 0) continue;
    const Texture2D& texture = slot.texture ? *slot.texture : *Texture2D::White();
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    // TextureId binds the texture itself only when it has something to update; on a cache hit it
    // just returns the name, so the bind is needed here. The unit is made active first, so an
    // upload also lands on the right one.
    glBindTexture(GL_TEXTURE_2D, TextureId(texture));
    glUniform1i(loc, unit);
    if (GLint st = p->StLocation(slot.id); st >= 0) {
      glUniform4f(st, slot.scale.x, slot.scale.y, slot.offset.x, slot.offset.y);
    }
    ++unit;
  }
  glActiveTexture(GL_TEXTURE0);
  return true;
}

// Returns the mesh's GL copy, uploading it if the id or version changed. The map is keyed by
// address, so the id tells a new mesh from a dead one whose address it took over. An indexCount of
// 0 means there is nothing to draw.
GraphicsDevice::GpuMesh& GraphicsDevice::MeshFor(const Mesh& mesh) {
  GpuMesh& gpu = meshes_[&mesh];
  if (gpu.vao && gpu.id == mesh.GetId() && gpu.version == mesh.Version()) return gpu;
  if (!gpu.vao) {
    glGenVertexArrays(1, &gpu.vao);
    glGenBuffers(1, &gpu.vbo);
    glGenBuffers(1, &gpu.ibo);
    gpu.vboBytes = gpu.iboBytes = 0;
  }
  if (gpu.id != mesh.GetId()) gpu.vboBytes = gpu.iboBytes = 0;  // another mesh at a reused address
  gpu.id = mesh.GetId();
  gpu.version = mesh.Version();

  const auto& v = mesh.Vertices();
  const auto& n = mesh.Normals();
  const auto& uv = mesh.UV();
  const auto& c = mesh.Colors();
  // staging_ is scratch space shared with PoolRangeFor and keeps its memory between uploads.
  staging_.resize(v.size() * kFloatsPerVertex);
  float* out = staging_.data();
  for (size_t i = 0; i < v.size(); ++i, out += kFloatsPerVertex) {
    // Normals, uvs and colours may be shorter than the positions. Missing ones become an upward
    // normal, uv 0,0 and white.
    const Vector3 normal = i < n.size() ? n[i] : Vector3(0, 1, 0);
    const Vector2 t = i < uv.size() ? uv[i] : Vector2(0, 0);
    const Color col = i < c.size() ? c[i] : Color::White();
    const float vertex[kFloatsPerVertex] = {v[i].x, v[i].y, v[i].z, normal.x, normal.y, normal.z,
                                            t.x,    t.y,    col.r,  col.g,    col.b,    col.a};
    std::memcpy(out, vertex, sizeof vertex);
  }
  glBindVertexArray(gpu.vao);
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
  Upload(GL_ARRAY_BUFFER, staging_.size() * sizeof(float), staging_.data(), gpu.vboBytes);
  SetMeshAttributes();
  // The bound vertex array records this binding, so gpu.vao has to be bound here.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
  // Indices past the vertex count would read outside the buffer: drop those triangles.
  const auto& tris = mesh.Triangles();
  gpu.indexCount = 0;
  bool valid = true;
  for (uint32_t index : tris) valid = valid && index < v.size();
  if (valid) {
    Upload(GL_ELEMENT_ARRAY_BUFFER, tris.size() * sizeof(uint32_t), tris.data(), gpu.iboBytes);
    // Rounds down to whole triangles: 8 indices give 8 / 3 * 3 = 6, and the last two are not
    // drawn.
    gpu.indexCount = static_cast<int>(tris.size() / 3 * 3);
  } else {
    std::vector<uint32_t> kept;
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
      if (tris[i] < v.size() && tris[i + 1] < v.size() && tris[i + 2] < v.size()) {
        kept.insert(kept.end(), {tris[i], tris[i + 1], tris[i + 2]});
      }
    }
    Upload(GL_ELEMENT_ARRAY_BUFFER, kept.size() * sizeof(uint32_t), kept.data(), gpu.iboBytes);
    gpu.indexCount = static_cast<int>(kept.size());
  }
  // Per-instance model matrices: four vec4 columns from the instance buffer.
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  // Only the enable flags and divisors last. BindInstances points these attributes at the current
  // batch before each draw.
  for (int col = 0; col < 4; ++col) {
    glEnableVertexAttribArray(static_cast<GLuint>(4 + col));
    glVertexAttribPointer(static_cast<GLuint>(4 + col), 4, GL_FLOAT, GL_FALSE, sizeof(Matrix4),
                          reinterpret_cast<void*>(sizeof(Vector4) * static_cast<size_t>(col)));
    glVertexAttribDivisor(static_cast<GLuint>(4 + col), 1);
  }
  // Keeps later index buffer bindings from changing this mesh's vertex array.
  glBindVertexArray(0);
  return gpu;
}

// Appends a batch of records to the instance buffer and points attributes 4 to 7 of the bound
// vertex array at it, so the caller must bind its array first. Each record must start with a 4 by
// 4 float matrix. The returned byte offset lets DrawPooled find further fields of the same batch.
size_t GraphicsDevice::BindInstances(const void* records, size_t stride, int count) {
  const size_t bytes = stride * static_cast<size_t>(count);
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  if (instanceCursor_ + bytes > instanceBytes_) {
    // Grow; draws made earlier this frame keep the storage they were given.
    instanceBytes_ = std::max(instanceBytes_ * 2, std::max<size_t>(bytes * 2, 1 << 16));
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceBytes_), nullptr, GL_STREAM_DRAW);
    // The new store is empty, so writing starts again at its beginning.
    instanceCursor_ = 0;
  }
  const size_t offset = instanceCursor_;
  glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(bytes), records);
  for (int col = 0; col < 4; ++col) {
    glVertexAttribPointer(static_cast<GLuint>(4 + col), 4, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                          reinterpret_cast<void*>(offset + sizeof(Vector4) * static_cast<size_t>(col)));
  }
  instanceCursor_ += bytes;
  return offset;
}

// Draws count copies of the mesh with the program set by the last material call. Meshes without
// triangles, or with none left after the index check, cost no draw call.
void GraphicsDevice::DrawMesh(const Mesh& mesh, const Matrix4* models, int count) {
  if (count <= 0 || mesh.Triangles().empty()) return;
  GpuMesh& gpu = MeshFor(mesh);
  if (gpu.indexCount == 0) return;
  glBindVertexArray(gpu.vao);
  BindInstances(models, sizeof(Matrix4), count);
  glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr, count);
  ++drawCalls_;
  // A mesh of 36 indices drawn 5 times adds 12 * 5 = 60 triangles.
  triangles_ += static_cast<int64_t>(gpu.indexCount / 3) * count;
}

// Draws geometry that is uploaded for this one call. Vertices use the 12 float mesh layout and are
// expected in world space, since the model matrix is the identity. Indices go to GL unchecked, so
// each must be below vertexCount.
void GraphicsDevice::DrawDynamic(const float* vertices, int vertexCount, const uint32_t* indices, int indexCount) {
  if (vertexCount <= 0 || indexCount <= 0) return;
  glBindVertexArray(dynamicVao_);
  glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo_);
  const size_t vbytes = static_cast<size_t>(vertexCount) * kStride;
  // Orphan each time: the previous draw may still read the old contents.
  if (vbytes > dynamicVboBytes_) dynamicVboBytes_ = vbytes * 2;
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(dynamicVboBytes_), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vbytes), vertices);
  const size_t ibytes = static_cast<size_t>(indexCount) * sizeof(uint32_t);
  if (ibytes > dynamicIboBytes_) dynamicIboBytes_ = ibytes * 2;
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(dynamicIboBytes_), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ibytes), indices);
  // An identity model for the instance attributes, which are off in this array.
  for (int col = 0; col < 4; ++col) {
    // The value of a disabled attribute belongs to the context and not to the vertex array, so it
    // is set again for every draw.
    glVertexAttrib4f(static_cast<GLuint>(4 + col), col == 0 ? 1.f : 0.f, col == 1 ? 1.f : 0.f, col == 2 ? 1.f : 0.f,
                     col == 3 ? 1.f : 0.f);
  }
  glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr);
  ++drawCalls_;
  triangles_ += indexCount / 3;
}

// Returns the GL name, bringing the copy up to date first. A change of filter or wrap mode alone
// only resets the sampling parameters and uploads no pixels. An update leaves the texture bound to
// the active unit.
unsigned GraphicsDevice::TextureId(const Texture2D& texture) {
  GpuTexture& gpu = textures_[&texture];
  const int filter = static_cast<int>(texture.filterMode), wrap = static_cast<int>(texture.wrapMode);
  if (gpu.name && gpu.id == texture.GetId() && gpu.version == texture.Version() && gpu.filter == filter &&
      gpu.wrap == wrap) {
    return gpu.name;
  }
  if (!gpu.name) glGenTextures(1, &gpu.name);
  glBindTexture(GL_TEXTURE_2D, gpu.name);
  // A different id also counts as resized, so a new texture at a reused address gets its own
  // storage even when the size matches.
  const bool resized = gpu.id != texture.GetId() || gpu.width != texture.Width() || gpu.height != texture.Height();
  if (resized || gpu.version != texture.Version()) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (resized) {
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.Width(), texture.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   texture.Pixels().data());
    } else {
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texture.Width(), texture.Height(), GL_RGBA, GL_UNSIGNED_BYTE,
                      texture.Pixels().data());
    }
    // The smaller levels are derived from level 0 and would keep the old picture otherwise. They
    // are built for point filtering too, so switching to a smooth filter later needs no upload.
    glGenerateMipmap(GL_TEXTURE_2D);
  }
  const bool point = texture.filterMode == FilterMode::Point;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, point ? GL_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
  const GLint mode = texture.wrapMode == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, mode);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, mode);
  gpu.id = texture.GetId();
  gpu.version = texture.Version();
  gpu.width = texture.Width();
  gpu.height = texture.Height();
  gpu.filter = filter;
  gpu.wrap = wrap;
  return gpu.name;
}

void GraphicsDevice::Reserve(unsigned& buffer, unsigned texture, unsigned format, size_t usedBytes, size_t neededBytes,
                             size_t& capacityBytes) {
  if (neededBytes <= capacityBytes && buffer) return;
  const size_t capacity = std::max(neededBytes, std::max<size_t>(capacityBytes * 2, 1 << 20));
  GLuint next = 0;
  glGenBuffers(1, &next);
  glBindBuffer(GL_COPY_WRITE_BUFFER, next);
  glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_DYNAMIC_DRAW);
  if (buffer && usedBytes > 0) {
    glBindBuffer(GL_COPY_READ_BUFFER, buffer);
    glCopyBufferSubData(GL_COPY_READ_BUFFER, GL_COPY_WRITE_BUFFER, 0, 0, static_cast<GLsizeiptr>(usedBytes));
  }
  if (buffer) glDeleteBuffers(1, &buffer);
  buffer = next;
  capacityBytes = capacity;
#if !defined(__EMSCRIPTEN__)
  glBindTexture(GL_TEXTURE_BUFFER, texture);
  glTexBuffer(GL_TEXTURE_BUFFER, format, buffer);
  glBindTexture(GL_TEXTURE_BUFFER, 0);
#else
  (void)texture;
  (void)format;
#endif
}

// Places the mesh in the shared pool and reports where it lies. False means the mesh cannot be
// drawn from the pool: pooling is off, there is no room, or no valid triangle is left.
bool GraphicsDevice::PoolRangeFor(const Mesh& mesh, PoolRange& range) {
  if (!SupportsPooling()) return false;
  auto found = pool_.find(&mesh);
  if (found != pool_.end() && found->second.id == mesh.GetId() && found->second.version == mesh.Version()) {
    range = found->second.range;
    return range.indexCount > 0;
  }
  const auto& v = mesh.Vertices();
  const auto& n = mesh.Normals();
  const auto& uv = mesh.UV();
  const auto& c = mesh.Colors();
  const auto& tris = mesh.Triangles();
  indexStaging_.clear();
  for (size_t i = 0; i + 2 < tris.size(); i += 3) {
    if (tris[i] < v.size() && tris[i + 1] < v.size() && tris[i + 2] < v.size()) {
      // Indices stay relative to the mesh; the range's baseVertex tells where its vertices begin
      // in the pool.
      indexStaging_.insert(indexStaging_.end(), {tris[i], tris[i + 1], tris[i + 2]});
    }
  }
  const int vertexCount = static_cast<int>(v.size());
  const int indexCount = static_cast<int>(indexStaging_.size());
  // Compared in texels and in 64 bits, so the multiplication by three cannot overflow an int.
  if ((static_cast<int64_t>(vertexPoolUsed_) + vertexCount) * 3 > maxPoolTexels_ ||
      static_cast<int64_t>(indexPoolUsed_) + indexCount > maxPoolTexels_) {
    return false;
  }
  PoolEntry& entry = pool_[&mesh];
  // A mesh with unchanged counts is rewritten where it lies, so its range stays the same.
  // Otherwise it moves to the end of the pool.
  const bool inPlace = entry.id == mesh.GetId() && entry.vertexCount == vertexCount &&
                       entry.range.indexCount == indexCount && entry.version != 0;
  if (!inPlace) {
    // Garbage is counted in vertices, the unit BeginFrame compares with vertexPoolUsed_.
    if (entry.version != 0) poolGarbage_ += entry.vertexCount;
    entry.range.baseVertex = vertexPoolUsed_;
    entry.range.firstIndex = indexPoolUsed_;
    entry.range.indexCount = indexCount;
    entry.vertexCount = vertexCount;
    Reserve(vertexPool_, vertexPoolTexture_, GL_RGBA32F, static_cast<size_t>(vertexPoolUsed_) * kStride,
            static_cast<size_t>(vertexPoolUsed_ + vertexCount) * kStride, vertexPoolBytes_);
    Reserve(indexPool_, indexPoolTexture_, GL_R32UI, static_cast<size_t>(indexPoolUsed_) * sizeof(uint32_t),
            static_cast<size_t>(indexPoolUsed_ + indexCount) * sizeof(uint32_t), indexPoolBytes_);
    vertexPoolUsed_ += vertexCount;
    indexPoolUsed_ += indexCount;
  }
  entry.id = mesh.GetId();
  entry.version = mesh.Version();
  // Three texels a vertex: position and u, normal and v, colour.
  staging_.resize(v.size() * kFloatsPerVertex);
  float* out = staging_.data();
  for (size_t i = 0; i < v.size(); ++i, out += kFloatsPerVertex) {
    const Vector3 normal = i < n.size() ? n[i] : Vector3(0, 1, 0);
    const Vector2 t = i < uv.size() ? uv[i] : Vector2(0, 0);
    const Color col = i < c.size() ? c[i] : Color::White();
    // The uv is split over the fourth components of the first two texels, so this order differs
    // from the one in MeshFor although the size is the same.
    const float vertex[kFloatsPerVertex] = {v[i].x,   v[i].y, v[i].z, t.x,   normal.x, normal.y,
                                            normal.z, t.y,    col.r,  col.g, col.b,    col.a};
    std::memcpy(out, vertex, sizeof vertex);
  }
  glBindBuffer(GL_ARRAY_BUFFER, vertexPool_);
  glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(entry.range.baseVertex) * kStride,
                  static_cast<GLsizeiptr>(staging_.size() * sizeof(float)), staging_.data());
  // The index pool is bound as an array buffer because GL_ELEMENT_ARRAY_BUFFER would change the
  // vertex array that happens to be bound.
  glBindBuffer(GL_ARRAY_BUFFER, indexPool_);
  glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(entry.range.firstIndex) * 4,
                  static_cast<GLsizeiptr>(indexStaging_.size() * sizeof(uint32_t)), indexStaging_.data());
  range = entry.range;
  return range.indexCount > 0;
}

// Draws many different meshes in one call. No index buffer is used: every instance runs
// maxIndexCount vertices, and its range tells the shader which part of the pool to read.
// maxIndexCount should be the largest indexCount in the batch, as a smaller value leaves too few
// vertices for the larger meshes.
void GraphicsDevice::DrawPooled(const PooledInstance* instances, int count, int maxIndexCount) {
  if (count <= 0 || maxIndexCount <= 0) return;
  glBindVertexArray(pooledVao_);
  const size_t offset = BindInstances(instances, sizeof(PooledInstance), count);
  glVertexAttribIPointer(8, 4, GL_INT, sizeof(PooledInstance),
                         reinterpret_cast<void*>(offset + offsetof(PooledInstance, range)));
  glDrawArraysInstanced(GL_TRIANGLES, 0, maxIndexCount, count);
  ++drawCalls_;
  // Counts each mesh's own triangles, not the maxIndexCount vertices that were run for it.
  for (int i = 0; i < count; ++i) triangles_ += instances[i].range.indexCount / 3;
}

void GraphicsDevice::Present(int windowWidth, int windowHeight) {
  if (toWindow_) {
    // The browser shows the canvas once the frame's callback returns, and WebGL may not block.
    if constexpr (kGlEs) return;
    // Hand the frame to the rasteriser now: it draws while the next frame is worked out. At most
    // one frame waits behind the one being drawn: more would add their latency to the input and
    // their memory to the driver's, and be paid for all at once when something waits for them.
    GLsync finished = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();
    if (frameInFlight_) {
      glClientWaitSync(static_cast<GLsync>(frameInFlight_), 0, GL_TIMEOUT_IGNORED);
      glDeleteSync(static_cast<GLsync>(frameInFlight_));
    }
    frameInFlight_ = finished;
    return;
  }
  if (!fbo_) return;
  glDisable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, targetWidth_, targetHeight_, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT,
                    GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool GraphicsDevice::ReadPixels(std::vector<uint8_t>& rgba) const {
  if (!toWindow_ && !fbo_) return false;
  const int width = TargetWidth(), height = TargetHeight();
  rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  GLint previous = 0, previousBuffer = 0;
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, toWindow_ ? 0 : fbo_);
#if !defined(__EMSCRIPTEN__)
  if (toWindow_) {
    // After the swap the window shows the frame in its front buffer (a single-buffered surface
    // has only the one). WebGL has no front buffer to read: there the read sees the back buffer.
    GLint doubleBuffered = 0;
    glGetIntegerv(GL_DOUBLEBUFFER, &doubleBuffered);
    glGetIntegerv(GL_READ_BUFFER, &previousBuffer);
    glReadBuffer(doubleBuffered ? GL_FRONT : GL_BACK);
  }
#endif
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
#if !defined(__EMSCRIPTEN__)
  if (toWindow_) glReadBuffer(static_cast<GLenum>(previousBuffer));
#else
  (void)previousBuffer;
#endif
  glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;  // the view is opaque
  return true;
}

// Frees the GL copies of objects whose id no longer resolves. The maps do not own their keys, so
// this goes by the stored id and does not follow the pointer, which may dangle.
void GraphicsDevice::Sweep() {
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (!ObjectStore::Resolve(it->second.id)) {
      glDeleteVertexArrays(1, &it->second.vao);
      glDeleteBuffers(1, &it->second.vbo);
      glDeleteBuffers(1, &it->second.ibo);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = pool_.begin(); it != pool_.end();) {
    if (!ObjectStore::Resolve(it->second.id)) {
      // The pool space itself is not freed here; it counts as garbage until BeginFrame starts the
      // pool afresh.
      poolGarbage_ += it->second.vertexCount;
      it = pool_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (!ObjectStore::Resolve(it->second.id)) {
      glDeleteTextures(1, &it->second.name);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
