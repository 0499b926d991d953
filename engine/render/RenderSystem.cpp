#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Platform.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"

namespace engine {
namespace {
RenderSystem* g_render = nullptr;
// Raised before a pass's tests run, so 0 means no pass yet. It is global and not reset with a new
// RenderSystem, so stamps that renderers keep from an earlier system cannot match a later pass.
uint64_t g_renderStamp = 0;

// The six planes of a view-projection matrix (GL clip space), pointing inwards.
struct Frustum {
  Vector4 planes[6];
  // GLM indexes as m[column][row], so r0 to r3 are the matrix rows. A point is inside when -w <= x
  // <= w in clip space, which gives r3 + r0 >= 0 and r3 - r0 >= 0; y and z follow the same way.
  // The planes are left unnormalised, since Intersects looks at the sign alone.
  explicit Frustum(const Matrix4& m) {
    const Vector4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const Vector4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const Vector4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const Vector4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    planes[0] = r3 + r0;
    planes[1] = r3 - r0;
    planes[2] = r3 + r1;
    planes[3] = r3 - r1;
    planes[4] = r3 + r2;
    planes[5] = r3 - r2;
  }
  bool Intersects(const Bounds& b) const {
    for (const Vector4& p : planes) {
      const Vector3 n(p);
      // How far the box extends from its centre along the plane normal. With n = (1,0,0), w = 5
      // and extents.x = 2, a centre at x = -6 gives -6 + 5 + 2 = 1 and passes; at x = -8 it gives
      // -1 and is rejected. A box near a frustum corner can pass although it is outside, which
      // costs a draw but hides nothing.
      const float reach = b.extents.x * std::abs(n.x) + b.extents.y * std::abs(n.y) + b.extents.z * std::abs(n.z);
      if (glm::dot(n, b.center) + p.w + reach < 0) return false;
    }
    return true;
  }
};

Vector3 Rgb(const Color& c) { return {c.r, c.g, c.b}; }

constexpr int kParticleFloats = 12;

// How far from the eye the quads of a particle system reach: a billboard is size wide, a stretched
// quad trails behind its particle by size x lengthScale + speed x speedScale.
float ParticleReach(const ParticleSystem& ps, const Vector3& eye) {
  const bool local = ps.simulationSpace == ParticleSpace::Local;
  const Matrix4& toWorld = ps.transform().LocalToWorldMatrix();
  const Vector3 scale = local ? ps.transform().GetLossyScale() : Vector3(1);
  const float sizeScale = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
  float reach = 0;
  for (const ParticleSystem::Particle& pt : ps.Particles()) {
    const Vector3 head = local ? Vector3(toWorld * Vector4(pt.position, 1)) : pt.position;
    const float speed = glm::length(local ? glm::mat3(toWorld) * pt.velocity : pt.velocity);
    const float extent = pt.size * sizeScale * (1 + std::abs(ps.lengthScale)) + speed * std::abs(ps.speedScale);
    reach = std::max(reach, glm::length(head - eye) + extent);
  }
  return reach;
}

// Whether one ray from the eye can pass through both spheres: unless the eye is inside one, the
// cones they fill as seen from the eye overlap (with a margin for rounding).
bool OnOneRay(const Vector3& eye, const Vector3& a, float aRadius, const Vector3& b, float bRadius) {
  const Vector3 toA = a - eye, toB = b - eye;
  const float da = glm::length(toA), db = glm::length(toB);
  if (da <= aRadius || db <= bRadius) return true;
  const float apart = std::acos(std::clamp(glm::dot(toA, toB) / (da * db), -1.0f, 1.0f));
  return apart <= std::asin(aRadius / da) + std::asin(bRadius / db) + 1e-3f;
}
}  // namespace

// One stage of the frame, forwarding to the system.
class RenderSystem::Stage : public System {
 public:
  enum class Kind { Advance, Render, Present };
  Stage(RenderSystem& owner, Kind kind) : owner_(owner), kind_(kind) {}
  void AfterUpdate() override {
    if (kind_ == Kind::Advance) owner_.Advance(Time::DeltaTime(), Time::UnscaledDeltaTime());
  }
  // The render and present stages share this hook; the orders given to AddSystem put the 3D pass
  // before the copy to the window.
  void Render() override {
    if (kind_ == Kind::Render) owner_.RenderFrame();
    if (kind_ == Kind::Present) owner_.Present();
  }

 private:
  RenderSystem& owner_;
  Kind kind_;
};

RenderSystem::RenderSystem(Runtime& runtime, Platform* platform) : runtime_(&runtime), platform_(platform) {
  if (platform && platform->HasGraphics()) device_ = std::make_unique<GraphicsDevice>();
  advance_ = std::make_unique<Stage>(*this, Stage::Kind::Advance);
  render_ = std::make_unique<Stage>(*this, Stage::Kind::Render);
  present_ = std::make_unique<Stage>(*this, Stage::Kind::Present);
  runtime.AddSystem(advance_.get(), kAdvanceOrder);
  runtime.AddSystem(render_.get(), kRenderOrder);
  if (device_) runtime.AddSystem(present_.get(), kPresentOrder);
  opaque_.reserve(1024);
  farSeeThrough_.reserve(64);
  transparent_.reserve(256);
  instanceMatrices_.reserve(1024);
  g_render = this;
}

RenderSystem::~RenderSystem() {
  // The runtime may already be gone or replaced, in which case runtime_ must not be dereferenced;
  // the test compares addresses alone. While it is alive, the stages have to be unregistered
  // before their unique_ptrs free them.
  if (Runtime::HasCurrent() && &Runtime::Current() == runtime_) {
    runtime_->RemoveSystem(advance_.get());
    runtime_->RemoveSystem(render_.get());
    runtime_->RemoveSystem(present_.get());
  }
  // A system created later has already taken over g_render and must keep it.
  if (g_render == this) g_render = nullptr;
}

RenderSystem* RenderSystem::Current() { return g_render; }
uint64_t RenderSystem::LastRenderStamp() { return g_renderStamp; }

void RenderSystem::Advance(float deltaTime, float unscaledDeltaTime) {
  // Index loops: a hook run from here may enable or disable others.
  const auto& systems = ParticleSystem::AllSystems();
  for (size_t i = 0; i < systems.size(); ++i) {
    ParticleSystem* ps = systems[i];
    // The choice of clock is per particle system; the animators below get the scaled time.
    if (ps->IsAlive()) ps->Simulate(ps->useUnscaledTime ? unscaledDeltaTime : deltaTime);
  }
  const auto& animators = Animator::AllAnimators();
  for (size_t i = 0; i < animators.size(); ++i) animators[i]->Advance(deltaTime);
}

// Renews the lease, then catches up if the last frame was not tested. Before the first pass both
// stamps are 0, so nothing runs and isVisible() answers false.
void RenderSystem::NoteVisibilityRead() {
  RenderSystem* render = g_render;
  if (!render || render->device_ || !render->visibilityOnDemand_) return;
  render->lastReadStamp_ = g_renderStamp;
  if (render->testedStamp_ != g_renderStamp) render->CollectVisible();
}

void RenderSystem::CollectVisible() {
  testedStamp_ = g_renderStamp;
  opaque_.clear();
  transparent_.clear();
  stats_ = RenderStats{};
  Camera* camera = Camera::Current();
  if (!camera) return;
  const Frustum frustum(camera->ViewProjectionMatrix());
  const Vector3 eye = camera->transform().GetPosition();
  const Vector3 forward = camera->transform().Forward();
  for (Renderer* r : Renderer::AllRenderers()) {
    const Mesh* mesh = r->DrawnMesh();
    if (!mesh || mesh->VertexCount() == 0) continue;
    const Bounds bounds = r->BoundsOf(*mesh);
    if (!frustum.Intersects(bounds)) {
      ++stats_.renderersCulled;
      continue;
    }
    r->visibleStamp_ = g_renderStamp;
    ++stats_.renderersDrawn;
    if (!device_) continue;
    const Material* material = r->GetSharedMaterial().get();  // null draws with the default
    const DrawItem item{material, mesh, glm::dot(bounds.center - eye, forward), r,
                        material ? material->renderQueue : Shader::kGeometryQueue, 0, bounds};
    if (material && material->IsTransparent()) {
      transparent_.push_back(item);
    } else {
      opaque_.push_back(item);
    }
  }
}

// Past the fog's end the built-in shaders draw the fog colour itself, so an opaque object wholly
// that far away shows nothing but fog. It is left out when what then shows in its place is the
// same colour: below the eye the sky (or the clear colour) is the fog colour, every opaque thing
// behind it is in full fog too, and nothing see-through lies behind it in its direction, which its
// depth would have covered (particles: nothing as far away at all). It still counts as drawn:
// Renderer::isVisible() does not depend on the fog.
void RenderSystem::DropFogHidden(const Camera& camera) {
  const RenderSettings& rs = RenderSettings::Get();
  if (!rs.fog) return;
  const Vector3 fog = Rgb(rs.fogColor);
  const bool fogBehind =
      camera.clearFlags == CameraClearFlags::Skybox
          ? Rgb(rs.skyHorizonColor) == fog && Rgb(rs.skyGroundColor) == fog
          : camera.clearFlags == CameraClearFlags::SolidColor && Rgb(camera.backgroundColor) == fog;
  if (!fogBehind) return;
  const Vector3 eye = camera.transform().GetPosition();
  // A margin over the rounding of interpolated positions and of the sky's view rays.
  constexpr float kMargin = 0.5f;
  const float fogEnd = rs.fogEndDistance + kMargin;
  float hiddenFrom = fogEnd;
  for (const ParticleSystem* ps : ParticleSystem::AllSystems()) {
    if (ps->ParticleCount() > 0) hiddenFrom = std::max(hiddenFrom, ParticleReach(*ps, eye));
  }
  farSeeThrough_.clear();
  for (const DrawItem& item : transparent_) {
    if (glm::length(item.bounds.center - eye) + glm::length(item.bounds.extents) > fogEnd) {
      farSeeThrough_.push_back(item.bounds);
    }
  }
  const auto hidden = [&](const DrawItem& item) {
    const auto* material = static_cast<const Material*>(item.material);
    if (material) {
      const Shader::Kind kind = material->GetShader()->GetKind();
      if ((kind != Shader::Kind::Lit && kind != Shader::Kind::Unlit) || !material->depthTest) return false;
    }
    const Bounds& b = item.bounds;
    const float nearest = glm::length(glm::clamp(eye, b.Min(), b.Max()) - eye);
    if (b.Max().y >= eye.y - kMargin || nearest <= hiddenFrom) return false;
    for (const Bounds& t : farSeeThrough_) {
      const float tRadius = glm::length(t.extents);
      if (glm::length(t.center - eye) + tRadius > nearest &&
          OnOneRay(eye, b.center, glm::length(b.extents), t.center, tRadius)) {
        return false;
      }
    }
    return true;
  };
  const size_t before = opaque_.size();
  std::erase_if(opaque_, hidden);
  stats_.renderersFogHidden = static_cast<int>(before - opaque_.size());
}

void RenderSystem::RenderFrame() {
  ++g_renderStamp;
  // With a last read at stamp 100, tests run up to stamp 160 (160 - 100 = 60) and stop at 161.
  // lastReadStamp_ starts at 0, so the first 60 passes of the process are tested even if nobody
  // reads.
  if (device_ || !visibilityOnDemand_ || g_renderStamp - lastReadStamp_ <= kVisibilityReadLease) {
    CollectVisible();
  } else {
    // Clears the old counts. testedStamp_ stays behind, which is how a later read knows that this
    // frame still needs its tests.
    stats_ = RenderStats{};
  }
  if (device_) DrawWithDevice();
  if (device_ && (g_renderStamp % 120) == 0) device_->Sweep();
}

namespace {
FrameUniforms FrameUniformsFor(const Camera& camera) {
  const RenderSettings& rs = RenderSettings::Get();
  FrameUniforms f;
  f.view = camera.ViewMatrix();
  f.projection = camera.ProjectionMatrix();
  f.viewProjection = f.projection * f.view;
  f.cameraPosition = camera.transform().GetPosition();
  if (Light* light = Light::Main()) {
    f.lightDirection = glm::normalize(light->transform().Forward());
    f.lightColor = Rgb(light->color) * light->intensity;
  } else {
    f.lightDirection = glm::normalize(rs.defaultLightDirection);
    f.lightColor = Rgb(rs.defaultLightColor);
  }
  f.ambient = Rgb(rs.ambientLight);
  f.fog = rs.fog;
  f.fogColor = Rgb(rs.fogColor);
  f.fogRange = Vector2(rs.fogStartDistance, rs.fogEndDistance);
  f.time = static_cast<float>(Time::TimeSinceStart());
  return f;
}
}  // namespace

void RenderSystem::DrawWithDevice() {
  GraphicsDevice& d = *device_;
  d.ResetCounters();
  d.BeginFrame(platform_->PixelWidth(), platform_->PixelHeight(), drawToWindow_);
  Camera* camera = Camera::Current();
  if (!camera) {
    d.Clear(Color::Black(), true, true);
    stats_.drawCalls = d.DrawCalls();
    return;
  }
  const FrameUniforms f = FrameUniformsFor(*camera);
  d.SetFrameUniforms(f);
  ClearView(*camera);
  SortOpaque();
  DropFogHidden(*camera);
  for (const Pass pass : kPasses) {
    switch (pass) {
      case Pass::OpaqueQueues:
        DrawOpaqueQueues(std::numeric_limits<int>::min(), Shader::kGeometryLastQueue);
        break;
      case Pass::LateQueues:
        DrawOpaqueQueues(Shader::kGeometryLastQueue, std::numeric_limits<int>::max());
        break;
      case Pass::Sky:
        DrawSky(*camera, f);
        break;
      case Pass::Transparent:
        DrawTransparent(*camera);
        break;
    }
  }
  stats_.drawCalls = d.DrawCalls();
  stats_.triangles = d.Triangles();
}

void RenderSystem::ClearView(const Camera& camera) {
  switch (camera.clearFlags) {
    case CameraClearFlags::Skybox:
      // The sky is a pass of its own that fills every pixel the opaque objects leave: only a
      // device that cannot draw it needs the colour cleared.
      device_->Clear(camera.backgroundColor, !device_->DrawsSky(), true);
      break;
    case CameraClearFlags::SolidColor:
      device_->Clear(camera.backgroundColor, true, true);
      break;
    case CameraClearFlags::Depth:
      device_->Clear(camera.backgroundColor, false, true);
      break;
    case CameraClearFlags::Nothing:
      break;
  }
}

void RenderSystem::SortOpaque() {
  const bool pooling = device_->SupportsPooling();
  for (DrawItem& item : opaque_) {
    const auto* material = static_cast<const Material*>(item.material);
    const bool pooled = pooling && (!material || material->GetShader()->GetKind() != Shader::Kind::Custom);
    if (pooled) {
      // Groups by length (powers of two) bound the padding of short meshes to half a draw.
      const auto indices = static_cast<uint32_t>(static_cast<const Mesh*>(item.mesh)->Triangles().size());
      uint32_t group = 1;
      while (group < indices && group < (1u << 30)) group <<= 1;
      item.group = group;
    } else {
      item.group = 0;
    }
  }
  // Within a draw, nearest first: what a nearer object covers then fails the depth test before it
  // is shaded.
  std::sort(opaque_.begin(), opaque_.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.material != b.material) return a.material < b.material;
    if (a.group != b.group) return a.group < b.group;
    if (a.group == 0 && a.mesh != b.mesh) return a.mesh < b.mesh;
    return a.distance < b.distance;
  });
}

// Built-in shaders: one pooled draw per material and mesh-length group, whatever the meshes.
// Custom shaders: one instanced draw per material and mesh.
void RenderSystem::DrawOpaqueQueues(int firstQueue, int endQueue) {
  GraphicsDevice& d = *device_;
  static const std::shared_ptr<Material> fallback = Material::Create("Lit");
  const auto byQueue = [](const DrawItem& item, int queue) { return item.queue < queue; };
  const auto from = std::lower_bound(opaque_.begin(), opaque_.end(), firstQueue, byQueue);
  const auto to = std::lower_bound(from, opaque_.end(), endQueue, byQueue);
  d.SetTransparentState(false);
  for (auto at = from; at != to;) {
    const DrawItem& first = *at;
    const auto* material = static_cast<const Material*>(first.material);
    if (!material) material = fallback.get();
    auto end = at + 1;
    if (first.group != 0) {
      while (end != to && end->material == first.material && end->group == first.group) ++end;
      DrawPooledBatch(*material, &*at, static_cast<size_t>(end - at));
    } else {
      instanceMatrices_.clear();
      instanceMatrices_.push_back(first.renderer->transform().LocalToWorldMatrix());
      while (end != to && end->material == first.material && end->group == 0 && end->mesh == first.mesh) {
        instanceMatrices_.push_back(end->renderer->transform().LocalToWorldMatrix());
        ++end;
      }
      if (d.UseMaterial(*material)) {
        d.DrawMesh(*static_cast<const Mesh*>(first.mesh), instanceMatrices_.data(),
                   static_cast<int>(instanceMatrices_.size()));
        ++stats_.batches;
      }
    }
    at = end;
  }
}

void RenderSystem::DrawPooledBatch(const Material& material, const DrawItem* items, size_t count) {
  GraphicsDevice& d = *device_;
  if (!d.UsePooledMaterial(material)) return;
  pooledInstances_.resize(count * sizeof(GraphicsDevice::PooledInstance));
  auto* out = reinterpret_cast<GraphicsDevice::PooledInstance*>(pooledInstances_.data());
  int pooled = 0, longest = 0;
  unpooled_.clear();
  for (size_t k = 0; k < count; ++k) {
    GraphicsDevice::PoolRange range;
    if (!d.PoolRangeFor(*static_cast<const Mesh*>(items[k].mesh), range)) {
      unpooled_.push_back(&items[k]);
      continue;
    }
    out[pooled].model = items[k].renderer->transform().LocalToWorldMatrix();
    out[pooled].range = range;
    longest = std::max(longest, range.indexCount);
    ++pooled;
  }
  d.DrawPooled(out, pooled, longest);
  ++stats_.batches;
  // A pool that cannot grow any more: the rest draw one by one.
  if (!unpooled_.empty() && d.UseMaterial(material)) {
    for (const DrawItem* item : unpooled_) {
      const Matrix4 model = item->renderer->transform().LocalToWorldMatrix();
      d.DrawMesh(*static_cast<const Mesh*>(item->mesh), &model, 1);
      ++stats_.batches;
    }
  }
}

void RenderSystem::DrawSky(const Camera& camera, const FrameUniforms& f) {
  if (camera.clearFlags != CameraClearFlags::Skybox) return;
  const RenderSettings& rs = RenderSettings::Get();
  device_->DrawSky(glm::inverse(f.viewProjection), rs.skyTopColor, rs.skyHorizonColor, rs.skyGroundColor);
}

// Transparent objects and particle systems, farthest first; those that ignore depth last of all,
// so nothing drawn after them covers what they are meant to show over the scene.
void RenderSystem::DrawTransparent(const Camera& camera) {
  GraphicsDevice& d = *device_;
  const Vector3 eye = camera.transform().GetPosition();
  const Vector3 forward = camera.transform().Forward();
  for (ParticleSystem* ps : ParticleSystem::AllSystems()) {
    if (ps->ParticleCount() == 0) continue;
    transparent_.push_back(
        DrawItem{ps->material.get(), ps, glm::dot(ps->transform().GetPosition() - eye, forward), nullptr});
  }
  const auto overlay = [](const DrawItem& item) {
    return item.material && !static_cast<const Material*>(item.material)->depthTest;
  };
  std::sort(transparent_.begin(), transparent_.end(), [&](const DrawItem& a, const DrawItem& b) {
    if (overlay(a) != overlay(b)) return overlay(b);
    return a.distance > b.distance;
  });
  d.SetTransparentState(true);
  const bool pooling = d.SupportsPooling();
  for (size_t at = 0; at < transparent_.size();) {
    const DrawItem& item = transparent_[at];
    if (!item.renderer) {
      DrawParticles(*static_cast<const ParticleSystem*>(item.mesh), camera);
      ++at;
      continue;
    }
    const auto* material = static_cast<const Material*>(item.material);
    // Neighbours in the back-to-front order whose materials draw alike (the pieces of one break,
    // fading together) share one pooled draw, which keeps their order.
    size_t end = at + 1;
    if (pooling && material->GetShader()->GetKind() != Shader::Kind::Custom) {
      while (end < transparent_.size() && transparent_[end].renderer &&
             material->DrawsLike(*static_cast<const Material*>(transparent_[end].material))) {
        ++end;
      }
    }
    if (end - at > 1) {
      DrawPooledBatch(*material, &transparent_[at], end - at);
    } else if (d.UseMaterial(*material)) {
      const Matrix4 model = item.renderer->transform().LocalToWorldMatrix();
      d.DrawMesh(*static_cast<const Mesh*>(item.mesh), &model, 1);
      ++stats_.batches;
    }
    at = end;
  }
  d.SetTransparentState(false);
}

// Camera-facing quads built on the CPU.
void RenderSystem::DrawParticles(const ParticleSystem& ps, const Camera& camera) {
  GraphicsDevice& d = *device_;
  const std::shared_ptr<Material>& material = ps.material ? ps.material : ParticleSystem::DefaultMaterial();
  if (!d.UseMaterial(*material)) return;
  const Vector3 eye = camera.transform().GetPosition();
  const Vector3 forward = camera.transform().Forward();
  const Vector3 right = camera.transform().Right();
  const Vector3 up = camera.transform().Up();
  const auto& particles = ps.Particles();
  particleVertices_.resize(particles.size() * 4 * kParticleFloats);
  particleIndices_.resize(particles.size() * 6);
  const bool local = ps.simulationSpace == ParticleSpace::Local;
  const bool stretched = ps.renderMode == ParticleRenderMode::Stretched;
  const Matrix4& toWorld = ps.transform().LocalToWorldMatrix();
  const glm::mat3 localToWorld = local ? glm::mat3(toWorld) : glm::mat3(1);
  const Vector3 scale = local ? ps.transform().GetLossyScale() : Vector3(1);
  const float sizeScale = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
  float* v = particleVertices_.data();
  uint32_t* idx = particleIndices_.data();
  const Vector3 normal = -forward;
  for (size_t p = 0; p < particles.size(); ++p) {
    const ParticleSystem::Particle& pt = particles[p];
    const Vector3 head = local ? Vector3(toWorld * Vector4(pt.position, 1)) : pt.position;
    const float size = pt.size * sizeScale;
    // The quad's half extents along its two axes, and its centre.
    Vector3 across = right * (size * 0.5f), along = up * (size * 0.5f), center = head;
    if (stretched) {
      const Vector3 velocity = localToWorld * pt.velocity;
      const float speed = glm::length(velocity);
      const Vector3 side = speed > 1e-6f ? glm::cross(velocity, head - eye) : Vector3(0);
      const float sideLength = glm::length(side);
      if (sideLength > 1e-3f * speed * glm::length(head - eye)) {  // not end-on to the eye
        // Along the motion, trailing behind the particle, as wide as its size and turned to the eye.
        const float length = size * ps.lengthScale + speed * ps.speedScale;
        along = velocity * (length * 0.5f / speed);
        across = side * (size * 0.5f / sideLength);
        center = head - along;
      }
    }
    static constexpr float kCorners[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    for (int c = 0; c < 4; ++c) {
      const Vector3 pos = center + across * kCorners[c][0] + along * kCorners[c][1];
      const float vertex[kParticleFloats] = {pos.x,
                                             pos.y,
                                             pos.z,
                                             normal.x,
                                             normal.y,
                                             normal.z,
                                             (kCorners[c][0] + 1) * 0.5f,
                                             (kCorners[c][1] + 1) * 0.5f,
                                             pt.color.r,
                                             pt.color.g,
                                             pt.color.b,
                                             pt.color.a};
      std::copy(vertex, vertex + kParticleFloats, v);
      v += kParticleFloats;
    }
    const uint32_t base = static_cast<uint32_t>(p * 4);
    const uint32_t quad[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
    std::copy(quad, quad + 6, idx);
    idx += 6;
  }
  d.DrawDynamic(particleVertices_.data(), static_cast<int>(particles.size() * 4), particleIndices_.data(),
                static_cast<int>(particles.size() * 6));
  stats_.particles += static_cast<int>(particles.size());
  ++stats_.batches;
}

void RenderSystem::Present() {
  if (!device_ || !platform_) return;
  device_->Present(platform_->PixelWidth(), platform_->PixelHeight());
}

bool RenderSystem::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const {
  // The size is written only on success.
  if (!device_ || !device_->ReadPixels(rgba)) return false;
  width = device_->TargetWidth();
  height = device_->TargetHeight();
  return true;
}

bool RenderSystem::ReadPixel(int x, int y, Color& color) const {
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  if (!ReadPixels(rgba, w, h) || x < 0 || y < 0 || x >= w || y >= h) return false;
  // Rows start at the bottom, so y counts upwards: x = 3, y = 2 in a target 800 wide is byte (2 *
  // 800 + 3) * 4 = 6412. The whole target is read for a single pixel, so use ReadPixels when
  // several are needed.
  const uint8_t* p = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
  color = Color(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f);
  return true;
}

bool RenderSystem::SaveScreenshot(const std::string& path, std::string* error) const {
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  if (!ReadPixels(rgba, w, h)) {
    if (error) *error = "screenshots need rendering (no graphics in this run)";
    return false;
  }
  if (!WritePNG(path, w, h, rgba.data())) {
    if (error) *error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace engine
