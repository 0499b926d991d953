#include "engine/core/Runtime.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/TypeName.h"

namespace engine {
namespace {
Runtime* g_current = nullptr;
constexpr double kMaxFixedBacklog = 0.3333;  // at most this much game time is caught up per frame
}  // namespace

// Runtimes nest: the new one becomes current and the destructor puts the previous one back. The
// clock restarts from its defaults.
Runtime::Runtime() : previous_(g_current) {
  g_current = this;
  Time::Get() = Time::State{};
  objects_.reserve(1024);
  for (auto& list : lists_) list.reserve(1024);
}

Runtime::~Runtime() {
  for (GameObject* o : RootObjects()) DestroyNow(*o);
  for (GameObject* o : objects_) delete o;  // anything left (should be nothing)
  objects_.clear();
  // Restored last, so hooks that run during the teardown still reach this runtime through
  // Current().
  g_current = previous_;
}

Runtime& Runtime::Current() {
  if (!g_current) throw std::logic_error("no engine runtime is running");
  return *g_current;
}

bool Runtime::HasCurrent() { return g_current != nullptr; }

void Runtime::AddSystem(System* system, int order) {
  systems_.emplace_back(order, system);
  // Stable, so systems with equal order run in the sequence they were added.
  std::stable_sort(systems_.begin(), systems_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
}

void Runtime::RemoveSystem(System* system) {
  std::erase_if(systems_, [system](const auto& entry) { return entry.second == system; });
}

void Runtime::LogHookFailure(const Component& component, const char* hook, const char* what) {
  const std::string objectName = component.gameObject_ ? component.gameObject_->name : std::string("?");
  Log::Error(FormatText("{0} failed in {1} on '{2}': {3}", TypeName(std::type_index(typeid(component))), hook,
                        objectName, what));
}

// --- objects and components ------------------------------------------------------------------

void Runtime::Register(GameObject* object) {
  object->runtimeIndex_ = static_cast<int32_t>(objects_.size());
  objects_.push_back(object);
  ++liveObjects_;
}

size_t Runtime::ObjectCount() const { return liveObjects_; }

void Runtime::OnComponentAttached(Component& component) {
  if (IsBuilding()) {
    pendingAwake_.emplace_back(&component);
    return;
  }
  // On an inactive object nothing happens yet; OnActiveChanged calls Enliven once the object is
  // active.
  if (component.gameObject().activeInHierarchy()) Enliven(component);
}

void Runtime::Enliven(Component& c) {
  if (c.destroyed_) return;
  if (!c.awoken_) {
    // Set before the call so that Awake cannot run twice, even if the hook changes the object's
    // active state.
    c.awoken_ = true;
    SafeCall(c, "Awake", [&] { c.Awake(); });
  }
  RefreshLiveState(c);
}

void Runtime::RefreshLiveState(Component& c) {
  // Works out the wanted state from all conditions at once, so it can be called after any change;
  // when nothing differs no hook fires, and OnEnable and OnDisable alternate.
  const bool shouldBeLive =
      c.awoken_ && !c.destroyed_ && c.enabled_ && c.gameObject_->activeInHierarchy() && !c.destroyPending_;
  if (shouldBeLive == c.live_) return;
  c.live_ = shouldBeLive;
  if (shouldBeLive) {
    AddToFrameLists(c);
    // Disabling and enabling before Start can queue a component twice; RunStarts skips the second
    // entry through started_.
    if (!c.started_) startQueue_.emplace_back(&c);
    SafeCall(c, "OnEnable", [&] { c.OnEnable(); });
  } else {
    RemoveFromFrameLists(c);
    SafeCall(c, "OnDisable", [&] { c.OnDisable(); });
  }
}

void Runtime::AddToFrameLists(Component& c) {
  for (int l = 0; l < 3; ++l) {
    // Bit l of the mask selects list l: 0 is FixedUpdate, 1 Update and 2 LateUpdate, as the
    // ForEachInList calls assume. An index of 0 or more means the component is already listed.
    if (!(c.hookMask_ & (1 << l)) || c.listIndex_[l] >= 0) continue;
    c.listIndex_[l] = static_cast<int32_t>(lists_[l].size());
    lists_[l].push_back(&c);
  }
}

void Runtime::RemoveFromFrameLists(Component& c) {
  for (int l = 0; l < 3; ++l) {
    if (c.listIndex_[l] < 0) continue;
    // Nulled, not erased: a loop over this list may be running, and the other components' indexes
    // must hold until CompactFrameLists.
    lists_[l][static_cast<size_t>(c.listIndex_[l])] = nullptr;
    c.listIndex_[l] = -1;
    listDirty_[l] = true;
  }
}

void Runtime::CompactFrameLists() {
  for (int l = 0; l < 3; ++l) {
    if (!listDirty_[l]) continue;
    size_t out = 0;
    for (Component* c : lists_[l]) {
      if (!c) continue;
      c->listIndex_[l] = static_cast<int32_t>(out);
      lists_[l][out++] = c;
    }
    lists_[l].resize(out);
    listDirty_[l] = false;
  }
}

template <int List, class F>
void Runtime::ForEachInList(const char* hook, F&& call) {
  auto& list = lists_[List];
  for (size_t i = 0; i < list.size(); ++i) {  // by index: hooks may enable more components
    Component* c = list[i];
    // Components enabled in the middle of a frame are in the list but not started yet, so they
    // wait until RunStarts has handled them.
    if (c && c->started_) SafeCall(*c, hook, [&] { call(c); });
  }
}

void Runtime::OnActiveChanged(GameObject& object) {
  const bool active = object.activeInHierarchy();
  // Index loop: a hook may add components to this object.
  for (size_t i = 0; i < object.components_.size(); ++i) {
    Component& c = *object.components_[i];
    if (active) {
      if (!c.awoken_ && IsBuilding()) {
        pendingAwake_.emplace_back(&c);
      } else {
        Enliven(c);
      }
    } else {
      RefreshLiveState(c);
      // Deactivating the object stops the component's scheduler entries; OnEnabledChanged, for the
      // component alone, does not.
      scheduler_.StopAll(c);
    }
  }
}

void Runtime::OnEnabledChanged(Component& component) {
  if (component.awoken_) RefreshLiveState(component);
}

void Runtime::BeginBuild() { ++buildDepth_; }

void Runtime::EndBuild() {
  // Builds nest: with depth 2 the first EndBuild only lowers it to 1 and the second one runs the
  // waiting Awakes. A call without a matching BeginBuild does nothing.
  if (buildDepth_ == 0 || --buildDepth_ > 0) return;
  ProcessPendingAwake();
}

void Runtime::ProcessPendingAwake() {
  // Awake may create more components; they join the end of the list.
  for (size_t i = 0; i < pendingAwake_.size(); ++i) {
    Component* c = pendingAwake_[i].Get();
    // Components on inactive objects are dropped here without Awake and get it from
    // OnActiveChanged later.
    if (c && c->gameObject().activeInHierarchy()) Enliven(*c);
  }
  pendingAwake_.clear();
}

// Marks the root, because UnloadScene checks the flag on root objects only.
void Runtime::DontDestroyOnLoad(GameObject& object) { object.transform().Root()->gameObject().dontDestroyOnLoad_ = true; }

// --- instantiate -------------------------------------------------------------------------------

namespace {
void CollectTree(const GameObject& root, int parent, std::vector<std::pair<const GameObject*, int>>& out) {
  const int self = static_cast<int>(out.size());
  out.emplace_back(&root, parent);
  for (Transform* child : root.transform().Children()) CollectTree(child->gameObject(), self, out);
}

uint64_t IdKey(ObjectId id) { return (uint64_t{id.generation} << 32) | id.index; }
}  // namespace

GameObject* Runtime::Instantiate(const GameObject& source, Transform* parent, bool worldPositionStays) {
  // Taken out for the call: a copy made while this one is being made gets lists of its own.
  CopyScratch scratch = std::move(copyScratch_);
  scratch.tree.clear();
  scratch.copies.clear();
  scratch.ids.clear();
  CollectTree(source, -1, scratch.tree);
  auto& ids = scratch.ids;
  for (const auto& [o, parentIndex] : scratch.tree) {
    ids.emplace_back(IdKey(o->GetId()), ObjectStore::Reserve());
    for (const auto& c : o->components_) ids.emplace_back(IdKey(c->GetId()), ObjectStore::Reserve());
  }
  std::sort(ids.begin(), ids.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
  auto newId = [&ids](ObjectId id) -> const ObjectId* {
    const uint64_t key = IdKey(id);
    auto it = std::lower_bound(ids.begin(), ids.end(), key, [](const auto& e, uint64_t k) { return e.first < k; });
    return it != ids.end() && it->first == key ? &it->second : nullptr;
  };

  BeginBuild();
  {
    detail::CloneScope scope([&newId](ObjectId id) {
      const ObjectId* mapped = newId(id);
      return mapped ? *mapped : id;
    });
    for (const auto& [o, parentIndex] : scratch.tree) {
      auto* copy = new GameObject(*o);
      Register(copy);
      scratch.copies.push_back(copy);
      // Sized once: a zone copied in play holds hundreds of objects.
      copy->components_.reserve(o->components_.size());
      for (size_t i = 0; i < o->components_.size(); ++i) {
        const Component& from = *o->components_[i];
        std::unique_ptr<Component> clone = from.cloneFn_ ? from.cloneFn_(from) : nullptr;
        if (!clone) {
          Log::Error(FormatText("Instantiate: {0} on '{1}' cannot be copied; skipped",
                                TypeName(std::type_index(typeid(from))), o->name));
          ObjectStore::Release(*newId(from.GetId()));
          continue;
        }
        clone->gameObject_ = copy;
        clone->cloneFn_ = from.cloneFn_;
        Component* raw = clone.get();
        if (i == 0) {
          copy->transform_ = static_cast<Transform*>(raw);
          copy->transform_->children_.reserve(o->transform().Children().size());
        }
        copy->contactHooks_ |= raw->contactHooks_;
        copy->components_.push_back(std::move(clone));
        OnComponentAttached(*raw);
      }
      if (parentIndex >= 0) {
        Transform* parentCopy = &scratch.copies[static_cast<size_t>(parentIndex)]->transform();
        copy->transform_->parent_ = parentCopy;
        parentCopy->children_.push_back(copy->transform_);
      }
    }
  }

  GameObject* root = scratch.copies.front();
  copyScratch_ = std::move(scratch);
  root->name = source.name + "(Clone)";
  if (parent) {
    if (worldPositionStays) {
      const Vector3 p = source.transform().GetPosition();
      const Quaternion r = source.transform().GetRotation();
      root->transform().SetParent(parent, false);
      root->transform().SetPositionAndRotation(p, r);
    } else {
      root->transform().SetParent(parent, false);
    }
  }
  // Active flags of the copy: set directly, the components are still waiting for the build's end.
  std::function<void(GameObject&, bool)> settle = [&](GameObject& o, bool parentActive) {
    o.activeInHierarchy_ = parentActive && o.activeSelf_;
    o.transform().MarkDirty();
    for (Transform* child : o.transform().Children()) settle(child->gameObject(), o.activeInHierarchy_);
  };
  settle(*root, parent ? parent->gameObject().activeInHierarchy() : true);
  EndBuild();
  return root;
}

// --- destroy -----------------------------------------------------------------------------------

void Runtime::Destroy(Object* object) {
  if (!object) return;
  if (auto* go = dynamic_cast<GameObject*>(object)) {
    // The flag keeps repeated calls from queuing the object twice. The object lives on until
    // ProcessDestroys, while name and type searches already skip it.
    if (go->destroyPending_) return;
    go->destroyPending_ = true;
  } else if (auto* c = dynamic_cast<Component*>(object)) {
    if (dynamic_cast<Transform*>(c)) {
      Log::Error("A Transform cannot be destroyed on its own; destroy its GameObject");
      return;
    }
    if (c->destroyPending_) return;
    c->destroyPending_ = true;
  } else {
    return;  // assets live for the whole process
  }
  destroyQueue_.emplace_back(object);
}

void Runtime::DestroyImmediate(Object* object) {
  if (!object) return;
  if (auto* go = dynamic_cast<GameObject*>(object)) {
    DestroyNow(*go);
  } else if (auto* c = dynamic_cast<Component*>(object); c && !dynamic_cast<Transform*>(c)) {
    DestroyComponentNow(*c);
  }
}

void Runtime::DestroyComponentNow(Component& c) {
  if (c.destroyed_) return;
  if (c.live_) {
    c.live_ = false;
    RemoveFromFrameLists(c);
    SafeCall(c, "OnDisable", [&] { c.OnDisable(); });
  }
  scheduler_.StopAll(c);
  // Set before OnDestroy, so GetComponent no longer finds it and a nested destroy call returns at
  // the top.
  c.destroyed_ = true;
  if (c.awoken_) SafeCall(c, "OnDestroy", [&] { c.OnDestroy(); });
  std::erase_if(startQueue_, [&c](const Ref<Component>& r) { return r.GetId() == c.GetId(); });
  c.gameObject_->RemoveComponent(&c);
}

// For a parent P with a child C the hooks run as P OnDisable, C OnDisable, C OnDestroy, P
// OnDestroy, so the parent still exists while its children go. A negative index means the object
// is not registered.
void Runtime::DestroyNow(GameObject& object) {
  if (object.runtimeIndex_ < 0) return;
  const Ref<GameObject> self(&object);
  for (size_t i = 0; i < object.components_.size(); ++i) {
    Component& c = *object.components_[i];
    if (c.live_) {
      c.live_ = false;
      RemoveFromFrameLists(c);
      SafeCall(c, "OnDisable", [&] { c.OnDisable(); });
    }
    scheduler_.StopAll(c);
  }
  if (!self) return;  // a hook destroyed it already
  const std::vector<Transform*> children = object.transform().Children();
  for (Transform* child : children) DestroyNow(child->gameObject());
  for (size_t i = 0; i < object.components_.size(); ++i) {
    Component& c = *object.components_[i];
    if (c.destroyed_) continue;
    c.destroyed_ = true;
    if (c.awoken_) SafeCall(c, "OnDestroy", [&] { c.OnDestroy(); });
  }
  for (const auto& c : object.components_) {
    std::erase_if(startQueue_, [&c](const Ref<Component>& r) { return r.GetId() == c->GetId(); });
  }
  if (object.runtimeIndex_ >= 0) {
    objects_[static_cast<size_t>(object.runtimeIndex_)] = nullptr;
    objectsDirty_ = true;
    --liveObjects_;
  }
  object.runtimeIndex_ = -1;
  delete &object;
}

void Runtime::ProcessDestroys() {
  for (size_t i = 0; i < destroyQueue_.size(); ++i) {  // OnDestroy may queue more
    // Null when the target went earlier, for example a child queued along with its parent.
    Object* o = destroyQueue_[i].Get();
    if (!o) continue;
    if (auto* go = dynamic_cast<GameObject*>(o)) {
      DestroyNow(*go);
    } else if (auto* c = dynamic_cast<Component*>(o)) {
      DestroyComponentNow(*c);
    }
  }
  destroyQueue_.clear();
  if (objectsDirty_) {
    size_t out = 0;
    for (GameObject* o : objects_) {
      if (!o) continue;
      o->runtimeIndex_ = static_cast<int32_t>(out);
      objects_[out++] = o;
    }
    objects_.resize(out);
    objectsDirty_ = false;
  }
}

// --- queries -----------------------------------------------------------------------------------

namespace {
std::unordered_map<std::type_index, bool (*)(const Component&)>& TypeTests() {
  static std::unordered_map<std::type_index, bool (*)(const Component&)> tests;
  return tests;
}
}  // namespace

void detail::RegisterTypeTest(std::type_index type, bool (*test)(const Component&)) { TypeTests()[type] = test; }

Component* Runtime::FindFirstObjectOfType(std::type_index type) const {
  const auto& tests = TypeTests();
  auto it = tests.find(type);
  for (GameObject* o : objects_) {
    if (!o || !o->activeInHierarchy() || o->destroyPending_) continue;
    for (const auto& c : o->components_) {
      if (c->destroyed_) continue;
      const Component& component = *c;
      const bool match = it != tests.end() ? it->second(component) : std::type_index(typeid(component)) == type;
      if (match) return c.get();
    }
  }
  return nullptr;
}

GameObject* Runtime::FindGameObject(std::string_view name) const {
  for (GameObject* o : objects_) {
    if (o && o->activeInHierarchy() && !o->destroyPending_ && o->name == name) return o;
  }
  return nullptr;
}

std::vector<GameObject*> Runtime::RootObjects() const {
  std::vector<GameObject*> roots;
  for (GameObject* o : objects_) {
    if (o && !o->transform().GetParent()) roots.push_back(o);
  }
  return roots;
}

// --- scenes ------------------------------------------------------------------------------------

void Runtime::UnloadScene() {
  for (GameObject* o : RootObjects()) {
    if (!o->dontDestroyOnLoad_) DestroyNow(*o);
  }
  ProcessDestroys();
}

// --- the frame ---------------------------------------------------------------------------------

void Runtime::RunStarts() {
  // Start may enable more components; they join the queue and start this frame too.
  for (size_t i = 0; i < startQueue_.size(); ++i) {
    Component* c = startQueue_[i].Get();
    // A component disabled again before Start loses its entry here, and RefreshLiveState queues it
    // anew on the next enable.
    if (!c || c->started_ || !c->live_) continue;
    c->started_ = true;
    SafeCall(*c, "Start", [&] { c->Start(); });
  }
  startQueue_.clear();
}

void Runtime::RunFixedSteps() {
  Time::State& time = Time::Get();
  // After a hitch of 2 seconds the backlog is cut to 0.3333, so one long frame cannot trigger ever
  // more catch-up steps; fixed steps never make up the rest.
  fixedAccumulator_ = std::min(fixedAccumulator_ + time.deltaTime, kMaxFixedBacklog);
  const float frameDelta = time.deltaTime;
  // The small tolerance lets a step run when rounding leaves the sum just short of a full step.
  while (fixedAccumulator_ + 1e-7 >= Time::kFixedDeltaTime) {
    fixedAccumulator_ -= Time::kFixedDeltaTime;
    time.inFixedStep = true;
    time.deltaTime = Time::kFixedDeltaTime;
    ForEachInList<0>("FixedUpdate", [](Component* c) { c->FixedUpdate(); });
    for (auto& [order, system] : systems_) system->FixedStep(Time::kFixedDeltaTime);
    time.inFixedStep = false;
    time.deltaTime = frameDelta;
  }
}

void Runtime::Step(float unscaledDeltaTime) {
  Time::State& time = Time::Get();
  time.unscaledDeltaTime = unscaledDeltaTime;
  // With timeScale 0 the scaled time stands still and no new fixed steps build up, while
  // unscaledTime goes on.
  time.deltaTime = unscaledDeltaTime * time.timeScale;
  time.time += time.deltaTime;
  time.unscaledTime += unscaledDeltaTime;
  ++time.frameCount;
  scheduler_.BeginFrame(time.frameCount);

  for (auto& [order, system] : systems_) system->PollEvents();

  RunFixedSteps();

  // Starts run after the fixed steps, so a newly enabled component gets its first FixedUpdate in
  // the next frame at the earliest.
  RunStarts();
  ForEachInList<1>("Update", [](Component* c) { c->Update(); });

  scheduler_.ResumeFrame(time.frameCount, time.time, time.unscaledTime);
  for (auto& [order, system] : systems_) system->AfterUpdate();

  ForEachInList<2>("LateUpdate", [](Component* c) { c->LateUpdate(); });
  for (auto& [order, system] : systems_) system->AfterLateUpdate();
  for (auto& [order, system] : systems_) system->Render();

  scheduler_.ResumeEndOfFrame();
  for (auto& [order, system] : systems_) system->EndOfFrame();
  ProcessDestroys();
  if (pendingScene_ >= 0) {
    // Taken out before loading, so a scene request made during the load is not overwritten here.
    const int index = std::exchange(pendingScene_, -1);
    LoadSceneNow(index);
  }
  CompactFrameLists();
}

// Returns Refs so that a hook may destroy components further along; the notifiers skip those that
// read null.
std::vector<Ref<Component>> Runtime::LiveComponents() const {
  std::vector<Ref<Component>> live;
  for (GameObject* o : objects_) {
    if (!o || !o->activeInHierarchy()) continue;
    for (const auto& c : o->components_) {
      if (c->live_) live.emplace_back(c.get());
    }
  }
  return live;
}

void Runtime::NotifyApplicationFocus(bool hasFocus) {
  for (const Ref<Component>& ref : LiveComponents()) {
    if (Component* c = ref.Get()) SafeCall(*c, "OnApplicationFocus", [&] { c->OnApplicationFocus(hasFocus); });
  }
}

void Runtime::NotifyApplicationQuit() {
  for (const Ref<Component>& ref : LiveComponents()) {
    if (Component* c = ref.Get()) SafeCall(*c, "OnApplicationQuit", [&] { c->OnApplicationQuit(); });
  }
}

// --- free functions ----------------------------------------------------------------------------

GameObject* Instantiate(const GameObject& source, Transform* parent, bool worldPositionStays) {
  return Runtime::Current().Instantiate(source, parent, worldPositionStays);
}
void Destroy(Object* object) { Runtime::Current().Destroy(object); }
void DestroyImmediate(Object* object) { Runtime::Current().DestroyImmediate(object); }
void DontDestroyOnLoad(GameObject& object) { Runtime::Current().DontDestroyOnLoad(object); }

}  // namespace engine
