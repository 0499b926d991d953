#pragma once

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

  // Binds the frame target (resized to width x height) and sets the viewport.
  void BeginFrame(int width, int height);
  void BindFrameTarget();
  int TargetWidth() const { return targetWidth_; }
  int TargetHeight() const { return targetHeight_; }
  void Clear(const Color& color, bool clearColor, bool clearDepth);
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

  // Copies the frame target to the window's framebuffer (window pixels).
  void Present(int windowWidth, int windowHeight);
  bool ReadPixels(std::vector<uint8_t>& rgba) const;  // the frame target, bottom row first

  // Frees GPU copies of meshes and textures whose objects are gone.
  void Sweep();

  int DrawCalls() const { return drawCalls_; }
  void ResetCounters() { drawCalls_ = 0; triangles_ = 0; }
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
  Program* ProgramFor(const Shader& shader);
  GpuMesh& MeshFor(const Mesh& mesh);
  void BindInstances(const Matrix4* models, int count);

  std::unordered_map<const Shader*, std::unique_ptr<Program>> programs_;
  std::unordered_map<const Mesh*, GpuMesh> meshes_;
  std::unordered_map<const Texture2D*, GpuTexture> textures_;
  std::unique_ptr<Program> skyProgram_;
  unsigned emptyVao_ = 0;
  unsigned instanceVbo_ = 0;
  size_t instanceBytes_ = 0, instanceCursor_ = 0;
  unsigned dynamicVao_ = 0, dynamicVbo_ = 0, dynamicIbo_ = 0;
  size_t dynamicVboBytes_ = 0, dynamicIboBytes_ = 0;
  unsigned fbo_ = 0, colorTexture_ = 0, depthBuffer_ = 0;
  int targetWidth_ = 0, targetHeight_ = 0;
  FrameUniforms frame_;
  uint64_t frameStamp_ = 1;
  std::vector<float> staging_;
  int drawCalls_ = 0;
  int64_t triangles_ = 0;
};

}  // namespace engine
