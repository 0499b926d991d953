#include "engine/fracture/FracturePiece.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

// Deactivated pieces waiting for reuse. References to pieces of an unloaded scene read null and are
// dropped.
std::vector<Ref<FracturePiece>>& Pool() {
  static std::vector<Ref<FracturePiece>> pool;
  return pool;
}

// The component of type T on the piece's object, kept in `slot` once found.
template <class T>
T* Sibling(const FracturePiece& piece, Ref<T>& slot) {
  T* c = slot.Get();
  if (!c) {
    c = piece.GetComponent<T>();
    slot = c;
  }
  return c;
}

FracturePiece::LaunchHook& LaunchHookSlot() {
  static FracturePiece::LaunchHook hook;
  return hook;
}
FracturePiece::FadeHook& FadeHookSlot() {
  static FracturePiece::FadeHook hook;
  return hook;
}

size_t& MostFlyingSlot() {
  static size_t most = FracturePiece::kMostFlying;
  return most;
}

std::vector<FracturePiece*>& Active() {
  static std::vector<FracturePiece*> active;
  return active;
}

}  // namespace

const std::vector<FracturePiece*>& FracturePiece::ActivePieces() { return Active(); }
void FracturePiece::SetMostFlying(size_t count) { MostFlyingSlot() = std::clamp<size_t>(count, 1, kMostFlying); }
size_t FracturePiece::MostFlying() { return MostFlyingSlot(); }

void FracturePiece::OnEnable() {
  activeIndex_ = static_cast<int>(Active().size());
  Active().push_back(this);
}

FracturePiece::FracturePiece(const FracturePiece& other)
    : Component(other), lifetime_(other.lifetime_), fade_(other.fade_) {}

void FracturePiece::SetLaunchHook(LaunchHook hook) { LaunchHookSlot() = std::move(hook); }
void FracturePiece::SetFadeHook(FadeHook hook) { FadeHookSlot() = std::move(hook); }
Rigidbody* FracturePiece::Body() { return Sibling(*this, body_); }
MeshCollider* FracturePiece::Hull() { return Sibling(*this, hull_); }
MeshFilter* FracturePiece::Filter() { return Sibling(*this, filter_); }
MeshRenderer* FracturePiece::Drawer() { return Sibling(*this, renderer_); }

void FracturePiece::NotifyLaunched(FracturePiece& piece, const std::shared_ptr<Material>& material) {
  if (LaunchHookSlot()) {
    LaunchHookSlot()(piece);
    return;
  }
  // Drawn as its mesh with the broken object's material (shared until the fade needs its own).
  GameObject& object = piece.gameObject();
  MeshFilter* filter = piece.Filter();
  if (!filter) piece.filter_ = filter = object.AddComponent<MeshFilter>();
  filter->SetSharedMesh(piece.GetMesh());
  MeshRenderer* renderer = piece.Drawer();
  if (!renderer) piece.renderer_ = renderer = object.AddComponent<MeshRenderer>();
  renderer->SetSharedMaterial(material);
  renderer->SetEnabled(true);
}

void FracturePiece::ApplyFade(float alpha) {
  if (FadeHookSlot()) {
    FadeHookSlot()(*this, alpha);
    return;
  }
  MeshRenderer* renderer = Drawer();
  if (!renderer || !renderer->GetSharedMaterial()) return;
  // The first fading frame gives the piece its own copy, drawn in the blended pass.
  const std::shared_ptr<Material>& material = renderer->GetMaterial();
  material->renderQueue = kFadeQueue;
  Color c = material->GetMainColor();
  c.a = alpha;
  material->SetMainColor(c);
}

void FracturePiece::Launch(std::shared_ptr<Mesh> mesh, GameObject& source, float lifetime, float fadeDuration) {
  mesh_ = std::move(mesh);
  source_ = &source;
  lifetime_ = lifetime;
  fade_ = std::clamp(fadeDuration, 0.0f, lifetime);
  age_ = 0;
  alpha_ = 1;
}

void FracturePiece::Update() {
  age_ += Time::DeltaTime();
  const float fadeStart = lifetime_ - fade_;
  const float alpha = age_ <= fadeStart || fade_ <= 0 ? 1.0f : std::clamp((lifetime_ - age_) / fade_, 0.0f, 1.0f);
  if (alpha != alpha_) {
    alpha_ = alpha;
    ApplyFade(alpha_);
  }
  if (age_ >= lifetime_) gameObject().SetActive(false);
}

void FracturePiece::OnDisable() {
  if (activeIndex_ >= 0) {
    auto& active = Active();
    active[static_cast<size_t>(activeIndex_)] = active.back();
    active[static_cast<size_t>(activeIndex_)]->activeIndex_ = activeIndex_;
    active.pop_back();
    activeIndex_ = -1;
  }
  if (gameObject().activeSelf() || gameObject().IsDestroyPending()) return;  // only a deactivated piece waits
  // A waiting piece holds no mesh or material: the pool would otherwise keep the last ones alive.
  mesh_ = nullptr;
  if (MeshFilter* filter = filter_.Get()) filter->SetSharedMesh(nullptr);
  if (MeshRenderer* renderer = renderer_.Get()) renderer->SetSharedMaterial(nullptr);
  Pool().emplace_back(this);
}

FracturePiece* FracturePiece::Acquire() {
  auto& active = Active();
  while (active.size() >= MostFlying()) {
    const size_t before = active.size();
    FracturePiece* oldest = *std::max_element(
        active.begin(), active.end(),
        [](const FracturePiece* a, const FracturePiece* b) { return a->age_ / a->lifetime_ < b->age_ / b->lifetime_; });
    oldest->gameObject().SetActive(false);
    if (active.size() == before) break;  // it did not go (deactivated from elsewhere): take no more
  }
  auto& pool = Pool();
  while (!pool.empty()) {
    FracturePiece* p = pool.back().Get();
    pool.pop_back();
    if (p && !p->gameObject().activeSelf() && !p->gameObject().IsDestroyPending()) return p;
  }
  return Create();
}

FracturePiece* FracturePiece::Create() {
  // A new piece, inactive until launched: its components wake when it is first activated.
  Runtime& runtime = Runtime::Current();
  runtime.BeginBuild();
  GameObject* o = GameObject::Create("Fracture piece");
  auto* piece = o->AddComponent<FracturePiece>();
  piece->body_ = o->AddComponent<Rigidbody>();
  piece->hull_ = o->AddComponent<MeshCollider>();
  o->SetActive(false);
  runtime.EndBuild();
  return piece;
}

void FracturePiece::Reserve(size_t count, const std::shared_ptr<Material>& fadedLike) {
  while (PooledCount() + Active().size() < count) {
    FracturePiece* piece = Create();
    if (!LaunchHookSlot()) {
      // What the built-in drawing adds at the first launch, and the material copy its first fade
      // refills.
      piece->filter_ = piece->gameObject().AddComponent<MeshFilter>();
      MeshRenderer* renderer = piece->gameObject().AddComponent<MeshRenderer>();
      piece->renderer_ = renderer;
      renderer->SetSharedMaterial(fadedLike ? fadedLike : Material::Create("Lit"));
      renderer->GetMaterial();
      renderer->SetSharedMaterial(nullptr);
    }
    Pool().emplace_back(piece);
  }
}

size_t FracturePiece::PooledCount() {
  auto& pool = Pool();
  std::erase_if(pool, [](const Ref<FracturePiece>& r) { return !r; });
  return pool.size();
}

}  // namespace engine
