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
std::vector<Ref<GameObject>>& Pool() {
  static std::vector<Ref<GameObject>> pool;
  return pool;
}

FracturePiece::LaunchHook& LaunchHookSlot() {
  static FracturePiece::LaunchHook hook;
  return hook;
}
FracturePiece::FadeHook& FadeHookSlot() {
  static FracturePiece::FadeHook hook;
  return hook;
}

std::vector<FracturePiece*>& Active() {
  static std::vector<FracturePiece*> active;
  return active;
}

}  // namespace

const std::vector<FracturePiece*>& FracturePiece::ActivePieces() { return Active(); }

void FracturePiece::OnEnable() {
  activeIndex_ = static_cast<int>(Active().size());
  Active().push_back(this);
}

FracturePiece::FracturePiece(const FracturePiece& other)
    : Component(other), lifetime_(other.lifetime_), fade_(other.fade_) {}

void FracturePiece::SetLaunchHook(LaunchHook hook) { LaunchHookSlot() = std::move(hook); }
void FracturePiece::SetFadeHook(FadeHook hook) { FadeHookSlot() = std::move(hook); }
void FracturePiece::NotifyLaunched(FracturePiece& piece) {
  if (LaunchHookSlot()) {
    LaunchHookSlot()(piece);
    return;
  }
  // Drawn as its mesh with the broken object's material (shared until the fade needs its own).
  GameObject& object = piece.gameObject();
  auto* filter = object.GetComponent<MeshFilter>();
  if (!filter) filter = object.AddComponent<MeshFilter>();
  filter->SetSharedMesh(piece.GetMesh());
  auto* renderer = object.GetComponent<MeshRenderer>();
  if (!renderer) renderer = object.AddComponent<MeshRenderer>();
  const Renderer* sourceRenderer = piece.GetSource() ? piece.GetSource()->GetComponent<Renderer>() : nullptr;
  renderer->SetSharedMaterial(sourceRenderer ? sourceRenderer->GetSharedMaterial() : nullptr);
  renderer->SetEnabled(true);
}

void FracturePiece::ApplyFade(float alpha) {
  if (FadeHookSlot()) {
    FadeHookSlot()(*this, alpha);
    return;
  }
  // Looked up once per piece, not on every fading frame (a search of the object's components).
  MeshRenderer* renderer = renderer_.Get();
  if (!renderer || &renderer->gameObject() != &gameObject()) {
    renderer = GetComponent<MeshRenderer>();
    renderer_ = Ref<MeshRenderer>(renderer);
  }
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
  mesh_ = nullptr;
  Pool().emplace_back(&gameObject());
}

GameObject* FracturePiece::Acquire() {
  auto& pool = Pool();
  while (!pool.empty()) {
    GameObject* o = pool.back().Get();
    pool.pop_back();
    if (o && !o->activeSelf() && !o->IsDestroyPending() && o->GetComponent<FracturePiece>()) return o;
  }
  // A new piece, inactive until launched: its components wake when it is first activated.
  Runtime& runtime = Runtime::Current();
  runtime.BeginBuild();
  GameObject* o = GameObject::Create("Fracture piece");
  o->AddComponent<FracturePiece>();
  o->AddComponent<Rigidbody>();
  o->AddComponent<MeshCollider>();
  o->SetActive(false);
  runtime.EndBuild();
  return o;
}

size_t FracturePiece::PooledCount() {
  auto& pool = Pool();
  std::erase_if(pool, [](const Ref<GameObject>& r) { return !r; });
  return pool.size();
}

}  // namespace engine
