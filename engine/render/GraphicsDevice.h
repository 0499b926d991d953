#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Types.h"

namespace engine {

class Material;
class Mesh;
class Shader;
class Texture2D;

// Per-pass values every program may read (see Shader.h for their uniform names).
struct FrameUniforms {
  Matrix4 view{1}, projection{1}, viewProjection{1};
  Vector3 cameraPosition{0, 0, 0};
  Vector3 lightDirection{0, -1, 0};  // the way the light travels
  Vector3 lightColor{1, 1, 1};
  Vector3 ambient{0.3f, 0.3f, 0.3f};
  bool fog = false;
  Vector3 fogColor{0.5f, 0.5f, 0.5f};
  Vector2 fogRange{50, 300};
  float time = 0;
};

// The OpenGL side of rendering: programs, GPU copies of meshes and textures (refreshed when their
// version changes, freed once their object is gone), the frame target and the draw calls. Other
// drawing code (the canvas) uses UseMaterial and TextureId to draw with materials of its own.
class GraphicsDevice {
 public:
  GraphicsDevice();
  ~GraphicsDevice();
  GraphicsDevice(const GraphicsDevice&) = delete;
  GraphicsDevice& operator=(const GraphicsDevice&) = delete;

  // Binds the frame target (resized to width x height) and sets the viewport. toWindow draws
  // straight into the window's back buffer instead, with nothing to copy at the present.
  void BeginFrame(int width, int height, bool toWindow = false);
  void BindFrameTarget();
  bool DrawsToWindow() const { return toWindow_; }
  int TargetWidth() const { return toWindow_ ? windowWidth_ : targetWidth_; }
  int TargetHeight() const { return toWindow_ ? windowHeight_ : targetHeight_; }
  void Clear(const Color& color, bool clearColor, bool clearDepth);
  // Fills what the frame left at the far plane (call after the opaque objects, depth intact).
  bool DrawsSky() const;
  void DrawSky(const Matrix4& inverseViewProjection, const Color& top, const Color& horizon, const Color& ground);

  void SetFrameUniforms(const FrameUniforms& uniforms);
  // Blended, no depth writes, no culling (transparent pass and particles) or the opaque state.
  void SetTransparentState(bool transparent);

  // Binds the material's program and uploads the frame's and the material's values. False when
  // its shader does not compile (logged once).
  bool UseMaterial(const Material& material);
  // Draws count instances of mesh with the bound material, one model matrix each.
  void DrawMesh(const Mesh& mesh, const Matrix4* models, int count);
  // Vertices of 12 floats: position 3, normal 3, uv 2, colour 4; drawn with an identity model.
  void DrawDynamic(const float* vertices, int vertexCount, const uint32_t* indices, int indexCount);

  unsigned TextureId(const Texture2D& texture);

  // Many meshes in one draw, for the built-in shaders: meshes are copied once into a shared pool and
  // each instance carries its model matrix and its range of the pool. One draw covers every mesh of
  // a material; shorter meshes pad to the longest with vertices that fall outside the view.
  struct PoolRange {
    int32_t firstIndex = 0, indexCount = 0, baseVertex = 0, unused = 0;
  };
  struct PooledInstance {
    Matrix4 model;
    PoolRange range;
  };
  bool SupportsPooling() const { return maxPoolTexels_ > 0; }
  bool PoolRangeFor(const Mesh& mesh, PoolRange& range);  // false: draw it with DrawMesh instead
  bool UsePooledMaterial(const Material& material);
  void DrawPooled(const PooledInstance* instances, int count, int maxIndexCount);

  // Copies the frame target to the window's framebuffer (window pixels); nothing when the frame
  // went to the window.
  void Present(int windowWidth, int windowHeight);
  // The frame target, bottom row first; a frame drawn to the window is read from the buffer the
  // window shows.
  bool ReadPixels(std::vector<uint8_t>& rgba) const;

  // Frees GPU copies of meshes and textures whose objects are gone.
  void Sweep();

  int DrawCalls() const { return drawCalls_; }
  void ResetCounters() {
    drawCalls_ = 0;
    triangles_ = 0;
  }
  int64_t Triangles() const { return triangles_; }

 private:
  struct Program;
  struct GpuMesh {
    ObjectId id;
    uint64_t version = 0;
    unsigned vao = 0, vbo = 0, ibo = 0;
    int indexCount = 0;
    size_t vboBytes = 0, iboBytes = 0;
  };
  struct GpuTexture {
    ObjectId id;
    uint64_t version = 0;
    unsigned name = 0;
    int width = 0, height = 0;
    int filter = -1, wrap = -1;
  };
  struct PoolEntry {
    ObjectId id;
    uint64_t version = 0;
    PoolRange range;
    int vertexCount = 0;
  };
  Program* ProgramFor(const Material& material, bool pooled);
  bool Apply(Program* program, const Material& material);
  void Reserve(unsigned& buffer, unsigned texture, unsigned format, size_t usedBytes, size_t neededBytes,
               size_t& capacityBytes);
  GpuMesh& MeshFor(const Mesh& mesh);
  // Streams per-instance records (a model matrix first) into the instance buffer and points the
  // matrix attributes at them; returns the records' byte offset in the buffer.
  size_t BindInstances(const void* records, size_t stride, int count);

  // Per shader, its programs by variant (custom shaders have only the first): bits for emission,
  // fog, a base map, an emission map and the emission mask in the base map's alpha.
  static constexpr size_t kVariants = 32;
  std::unordered_map<const Shader*, std::array<std::unique_ptr<Program>, kVariants>> programs_, pooledPrograms_;
  std::unordered_map<const Mesh*, PoolEntry> pool_;
  unsigned vertexPool_ = 0, indexPool_ = 0, vertexPoolTexture_ = 0, indexPoolTexture_ = 0, pooledVao_ = 0;
  size_t vertexPoolBytes_ = 0, indexPoolBytes_ = 0;
  int vertexPoolUsed_ = 0, indexPoolUsed_ = 0, poolGarbage_ = 0;
  int64_t maxPoolTexels_ = 0;
  std::vector<uint32_t> indexStaging_;
  std::unordered_map<const Mesh*, GpuMesh> meshes_;
  std::unordered_map<const Texture2D*, GpuTexture> textures_;
  std::unique_ptr<Program> skyProgram_;
  int skyLocations_[4] = {-1, -1, -1, -1};  // inverse view-projection, top, horizon, ground
  unsigned emptyVao_ = 0;
  unsigned instanceVbo_ = 0;
  size_t instanceBytes_ = 0, instanceCursor_ = 0;
  unsigned dynamicVao_ = 0, dynamicVbo_ = 0, dynamicIbo_ = 0;
  size_t dynamicVboBytes_ = 0, dynamicIboBytes_ = 0;
  unsigned fbo_ = 0, colorTexture_ = 0, depthBuffer_ = 0;
  int targetWidth_ = 0, targetHeight_ = 0;
  bool toWindow_ = false;
  void* frameInFlight_ = nullptr;  // the fence of the last frame presented to the window
  int windowWidth_ = 0, windowHeight_ = 0;
  FrameUniforms frame_;
  uint64_t frameStamp_ = 1;
  std::vector<float> staging_;
  int drawCalls_ = 0;
  int64_t triangles_ = 0;
};

}  // namespace engine
