#include "console/creatives/CreativeObjectPicker.h"

#include <limits>

#include "console/core/LiveDebugModule.h"
#include "engine/core/Transform.h"
#include "engine/fracture/FractureBase.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/ui/Graphic.h"

using engine::GameObject;
using engine::Renderer;

void CreativeObjectPicker::SetObjectPicker(bool armed) {
  objectPickerActive = armed;
  if (!armed) currentlyPicked = engine::Ref<GameObject>();
}

void CreativeObjectPicker::Update() {
  if (!objectPickerActive) return;
  // The panel is on screen inside the open console or pinned in game. The console always makes the
  // module; without it there is no panel to edit a pick with, so taps pick nothing.
  const LiveDebugModule* panel = LiveDebugModule::Instance();
  if (!panel || !panel->IsVisible()) return;
  if (!engine::Input::PointerDown()) return;
  if (IsPointerOverUIObject()) return;
  Pick(engine::Input::PointerPosition());
  if (engine::EventSystem* events = engine::EventSystem::Current()) events->ConsumePress();
}

void CreativeObjectPicker::Pick(engine::Vector2 screenPoint) {
  // The camera that drew the frame the developer tapped on: the creative camera while it flies.
  const engine::Camera* camera = engine::Camera::Current();
  if (!camera || !engine::PhysicsWorld::Current()) return;
  const engine::Ray ray = camera->ScreenPointToRay({screenPoint.x, screenPoint.y, 0});
  const int count = engine::Physics::RaycastNonAlloc(ray.origin, ray.direction, hits_, kRayLength);
  float nearest = std::numeric_limits<float>::infinity();
  for (int i = 0; i < count; ++i) {
    const engine::RaycastHit& hit = hits_[static_cast<size_t>(i)];
    if (!hit.collider || hit.distance >= nearest) continue;
    GameObject& object = hit.collider->gameObject();
    if (!IsDrawn(object)) continue;
    nearest = hit.distance;
    currentlyPicked = engine::Ref<GameObject>(&object);
    renderersOwner = currentlyPicked;
    renderers_.clear();
    AllRenderers(object, renderers_);
    currentlyPickedRenderersCache.clear();
    for (Renderer* r : renderers_) currentlyPickedRenderersCache.emplace_back(r);
  }
}

bool CreativeObjectPicker::IsPointerOverUIObject() {
  engine::EventSystem* events = engine::EventSystem::Current();
  if (!events) return false;
  events->RaycastAll(engine::Input::PointerPosition(), uiHits_);
  for (const engine::RaycastResult& r : uiHits_) {
    if (r.sortOrder >= toolCanvasSortOrder) return true;
    if (r.graphic && r.graphic->color.a > 0) return true;
  }
  return false;
}

// The object's own renderers come first and those below its active children follow. The colour and
// visibility getters read the first living entry, so they describe the object itself when it has a
// renderer. Callers clear the list beforehand.
void CreativeObjectPicker::AllRenderers(GameObject& object, std::vector<Renderer*>& out) {
  object.GetComponents<Renderer>(out);
  for (engine::Transform* child : object.transform().Children()) {
    if (child->gameObject().activeInHierarchy()) child->gameObject().GetComponentsInChildren<Renderer>(out, false);
  }
}

bool CreativeObjectPicker::IsDrawn(GameObject& object) {
  static std::vector<Renderer*> renderers;
  renderers.clear();
  AllRenderers(object, renderers);
  for (const Renderer* r : renderers) {
    if (r->isVisible()) return true;
  }
  return false;
}

GameObject* CreativeObjectPicker::LivePick() {
  if (currentlyPickedRenderersCache.empty() && !currentlyPicked.Get()) return nullptr;
  GameObject* owner = renderersOwner.Get();
  const engine::FractureBase* fracture = owner ? owner->GetComponent<engine::FractureBase>() : nullptr;
  // A broken object left only its switched-off renderers behind (its pieces fly in its place);
  // editing them would show it whole again. A deactivated one went back to a pool.
  if (owner && owner->activeInHierarchy() && !(fracture && fracture->IsBroken())) return currentlyPicked.Get();
  ForgetPickForTests();
  return nullptr;
}

Renderer* CreativeObjectPicker::FirstLiveRenderer() {
  LivePick();
  for (const engine::Ref<Renderer>& r : currentlyPickedRenderersCache) {
    if (Renderer* live = r.Get()) return live;
  }
  return nullptr;
}

std::string CreativeObjectPicker::GetPickedObjectName() const {
  const GameObject* picked = LivePick();
  return picked ? picked->name : std::string();
}

engine::Color CreativeObjectPicker::GetPickedObjectColor() const {
  const Renderer* first = FirstLiveRenderer();
  if (!first || !first->GetSharedMaterial()) return engine::Color::Clear();
  // Reads the shared material, because showing a colour in the panel must not give the renderer a
  // copy.
  return first->GetSharedMaterial()->GetMainColor();
}

void CreativeObjectPicker::SetPickedObjectColor(engine::Color color) {
  LivePick();
  for (const engine::Ref<Renderer>& r : currentlyPickedRenderersCache) {
    Renderer* live = r.Get();
    if (!live || !live->GetSharedMaterial()) continue;
    // Writing the same colour again must not make copies.
    if (live->GetSharedMaterial()->GetMainColor() == color) continue;
    live->GetMaterial()->SetMainColor(color);
  }
}

engine::Vector3 CreativeObjectPicker::GetPickedObjectScale() const {
  const GameObject* picked = LivePick();
  return picked ? picked->transform().GetLocalScale() : engine::Vector3(0, 0, 0);
}

void CreativeObjectPicker::SetPickedObjectScale(engine::Vector3 scale) {
  if (GameObject* picked = LivePick()) picked->transform().SetLocalScale(scale);
}

bool CreativeObjectPicker::GetPickedObjectVisible() const {
  const Renderer* first = FirstLiveRenderer();
  // Reports the enabled switch rather than whether a camera sees the object, so a picked object
  // that is out of view still reads as visible.
  return first && first->enabled();
}

void CreativeObjectPicker::SetPickedObjectVisible(bool visible) {
  LivePick();
  for (const engine::Ref<Renderer>& r : currentlyPickedRenderersCache) {
    if (Renderer* live = r.Get()) live->SetEnabled(visible);
  }
}

void CreativeObjectPicker::ForgetPickForTests() {
  currentlyPicked = engine::Ref<GameObject>();
  renderersOwner = engine::Ref<GameObject>();
  currentlyPickedRenderersCache.clear();
}
