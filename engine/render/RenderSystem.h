#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/System.h"
#include "engine/core/Types.h"
#include "engine/mesh/Bounds.h"

namespace engine {

class Camera;
class GraphicsDevice;
class Material;
class ParticleSystem;
class Platform;
class Renderer;
class Runtime;
struct FrameUniforms;

struct RenderStats {
  int drawCalls = 0;       // 3D pass only (sky included)
  int batches = 0;         // draws of the 3D pass that carry objects
  int renderersDrawn = 0;  // passed the frustum test
  int renderersCulled = 0;
  int renderersFogHidden = 0;  // in the view but wholly in full fog below the eye: counted drawn, not drawn
  int particles = 0;
  int64_t triangles = 0;
};

// Draws the 3D view of Camera::Current() and advances particles and animators. With a platform that
// has graphics it draws with OpenGL into a frame target that the present stage copies to the window
// (so the last frame stays readable for screenshots); otherwise it is the null backend, which runs the
// same visibility tests without drawing.
//
// Stages (Runtime::AddSystem orders): AfterUpdate at kAdvanceOrder (particles, animators); Render
// at kRenderOrder (3D view: colour clear, then the passes of kPasses: opaque objects queue by queue,
// one draw per material for the built-in shaders whatever their meshes, one instanced draw per
// material and mesh for custom shaders; the sky where they left the far plane; transparent objects
// and particles back to front). The frame target stays bound,
// with its viewport, after the 3D pass so that canvases (order 200) draw over it: draw into the
// bound framebuffer, do not bind 0. kPresentOrder copies it to the window before the platform's
// swap (1000).
//
// Owning order: the platform (GL context) outlives this; create it after the runtime.
class RenderSystem {
 public:
  static constexpr int kAdvanceOrder = 100;
  static constexpr int kRenderOrder = 100;
  static constexpr int kPresentOrder = 900;

  // platform may be null or headless: the null backend.
  RenderSystem(Runtime& runtime, Platform* platform);
  ~RenderSystem();
  RenderSystem(const RenderSystem&) = delete;
  RenderSystem& operator=(const RenderSystem&) = delete;

  static RenderSystem* Current();
  // Grows with every 3D pass; a renderer drawn in the pass carries that pass's stamp.
  static uint64_t LastRenderStamp();

  bool HasGraphics() const { return device_ != nullptr; }
  // When the null backend runs the visibility tests, which feed only Renderer::isVisible() and the
  // renderer counts of Stats(). By default every frame. On demand (headless runs) only while
  // someone reads isVisible(): the first read after frames without tests runs them at once, with
  // the last frame's camera and the renderers where they are at that moment, and the tests then
  // run every frame until kVisibilityReadLease frames pass without a read. That saves their work
  // (the bounds of every renderer, the morph of skinned meshes) when nothing looks; frames without
  // tests count no renderers. With graphics they run every frame.
  static constexpr uint64_t kVisibilityReadLease = 60;
  void SetVisibilityOnDemand(bool onDemand) { visibilityOnDemand_ = onDemand; }
  bool VisibilityOnDemand() const { return visibilityOnDemand_; }
  // Called by Renderer::isVisible(): makes sure the last frame's tests ran.
  static void NoteVisibilityRead();
  GraphicsDevice* Device() const { return device_.get(); }
  // Frames drawn straight into the window (no frame target to copy at the present) or, by
  // default, into the frame target. Reads of the last frame work either way (from the buffer the
  // window shows), but the window's buffer is rasterised upside down: edge pixels where triangles
  // meet may differ from the frame target's, and a covered window may lose pixels. Screenshots
  // that must match earlier ones keep the frame target.
  void SetDrawToWindow(bool toWindow) { drawToWindow_ = toWindow; }
  bool DrawsToWindow() const { return drawToWindow_; }
  const RenderStats& Stats() const { return stats_; }

  // The last drawn frame (3D and canvases), RGBA8 rows bottom first. False without graphics.
  bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const;
  bool ReadPixel(int x, int y, Color& color) const;
  bool SaveScreenshot(const std::string& path, std::string* error = nullptr) const;

  // The stages, callable by hand (tests, tools).
  void Advance(float deltaTime, float unscaledDeltaTime);
  void RenderFrame();
  void Present();

 private:
  class Stage;
  struct DrawItem {
    const void* material;  // sort key parts
    const void* mesh;
    float distance;  // of the bounds' centre along the camera's forward
    Renderer* renderer;
    int queue = 0;       // the material's render queue
    uint32_t group = 0;  // pooled draws: meshes of similar length share one draw
    Bounds bounds{};     // world bounds (renderers)
  };
  // The 3D view's passes, in the order they draw. The interface (canvases) follows in a stage of
  // its own (order 200), over the same frame target.
  enum class Pass {
    OpaqueQueues,  // opaque queues below Shader::kGeometryLastQueue
    LateQueues,    // opaque queues from kGeometryLastQueue: after the rest of the opaque scene
    Sky,           // where the opaque passes left the far plane
    Transparent,   // blended objects and particles, back to front
  };
  static constexpr Pass kPasses[] = {Pass::OpaqueQueues, Pass::LateQueues, Pass::Sky, Pass::Transparent};

  void CollectVisible();
  // After SortOpaque: what stays keeps its order, so ties in depth resolve as they would have.
  void DropFogHidden(const Camera& camera);
  void DrawWithDevice();
  void ClearView(const Camera& camera);
  void SortOpaque();  // by queue, then material and mesh group: the batches the opaque passes draw
  void DrawOpaqueQueues(int firstQueue, int endQueue);
  void DrawPooledBatch(const Material& material, const DrawItem* items, size_t count);
  void DrawSky(const Camera& camera, const FrameUniforms& uniforms);
  void DrawTransparent(const Camera& camera);
  void DrawParticles(const ParticleSystem& system, const Camera& camera);

  Runtime* runtime_ = nullptr;
  Platform* platform_ = nullptr;
  std::unique_ptr<GraphicsDevice> device_;
  std::unique_ptr<Stage> advance_, render_, present_;
  RenderStats stats_;
  bool visibilityOnDemand_ = false;
  bool drawToWindow_ = false;
  uint64_t testedStamp_ = 0;    // render stamp of the last visibility tests
  uint64_t lastReadStamp_ = 0;  // render stamp at the last isVisible() read
  std::vector<DrawItem> opaque_, transparent_;
  std::vector<Bounds> farSeeThrough_;  // transparent things reaching past the fog's end
  std::vector<Matrix4> instanceMatrices_;
  std::vector<uint8_t> pooledInstances_;  // GraphicsDevice::PooledInstance records
  std::vector<const DrawItem*> unpooled_;
  std::vector<float> particleVertices_;
  std::vector<uint32_t> particleIndices_;
};

}  // namespace engine
