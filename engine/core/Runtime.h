#pragma once

#include <memory>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/CoroutineScheduler.h"
#include "engine/core/GameObject.h"
#include "engine/core/System.h"

namespace engine {

// The running world: owns every GameObject, dispatches the component hooks, runs the timed
// sequences and the registered systems, and steps one frame at a time. One runtime is current per
// process (tests make a fresh one each); the free functions below act on it.
class Runtime {
 public:
  Runtime();
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  static Runtime& Current();
  static bool HasCurrent();

  // Runs one frame with the given unscaled frame time (see System.h for the stages).
  void Step(float unscaledDeltaTime);

  // Systems are not owned; they must outlive their registration.
  void AddSystem(System* system, int order);
  void RemoveSystem(System* system);

  // While a build scope is open, new components wait; when the outermost scope closes they get
  // Awake and OnEnable in creation order. Scene loads and Instantiate open one.
  void BeginBuild();
  void EndBuild();
  bool IsBuilding() const { return buildDepth_ > 0; }

  GameObject* Instantiate(const GameObject& source, Transform* parent, bool worldPositionStays);
  void Destroy(Object* object);           // at the end of the frame
  void DestroyImmediate(Object* object);  // now (teardown, scene unload)
  void DontDestroyOnLoad(GameObject& object);

  Component* FindFirstObjectOfType(std::type_index type) const;
  template <class T>
  T* FindFirstObjectOfType() const {
    for (GameObject* o : objects_) {
      if (!o || !o->activeInHierarchy() || o->destroyPending_) continue;
      if (T* c = o->GetComponent<T>()) return c;
    }
    return nullptr;
  }
  template <class T>
  void FindObjectsOfType(std::vector<T*>& out) const {
    for (GameObject* o : objects_) {
      if (o && o->activeInHierarchy() && !o->destroyPending_) o->GetComponents<T>(out);
    }
  }
  GameObject* FindGameObject(std::string_view name) const;  // first active object with this name
  std::vector<GameObject*> RootObjects() const;
  size_t ObjectCount() const;

  CoroutineScheduler& Scheduler() { return scheduler_; }

  // Called by the engine's own pieces.
  void Register(GameObject* object);
  void OnComponentAttached(Component& component);
  void OnActiveChanged(GameObject& object);
  void OnEnabledChanged(Component& component);
  void RequestSceneLoad(int buildIndex) { pendingScene_ = buildIndex; }
  void LoadSceneNow(int buildIndex);
  void NotifyApplicationFocus(bool hasFocus);
  void NotifyApplicationQuit();

  // Calls one hook and logs a failure with the component type and object name.
  template <class F>
  void SafeCall(Component& component, const char* hook, F&& call);
  static void LogHookFailure(const Component& component, const char* hook, const char* what);

 private:
  std::vector<Ref<Component>> LiveComponents() const;
  void RefreshLiveState(Component& component);
  void Enliven(Component& component);
  void Kill(Component& component);
  void AddToFrameLists(Component& component);
  void RemoveFromFrameLists(Component& component);
  void CompactFrameLists();
  template <int List, class F>
  void ForEachInList(const char* hook, F&& call);
  void ProcessPendingAwake();
  void RunStarts();
  void DestroyNow(GameObject& object);
  void DestroyComponentNow(Component& component);
  void ProcessDestroys();
  void UnloadScene();
  void RunFixedSteps();

  std::vector<GameObject*> objects_;  // owned; null entries are compacted at the end of the frame
  size_t liveObjects_ = 0;
  bool objectsDirty_ = false;
  // Live components per frame hook (fixed, update, late), in enabling order; removals leave a null
  // that is compacted at the end of the frame so iteration never skips anyone.
  std::vector<Component*> lists_[3];
  bool listDirty_[3] = {false, false, false};
  std::vector<Ref<Component>> startQueue_;
  std::vector<Ref<Component>> pendingAwake_;
  std::vector<Ref<Object>> destroyQueue_;
  std::vector<std::pair<int, System*>> systems_;
  CoroutineScheduler scheduler_;
  int buildDepth_ = 0;
  int pendingScene_ = -1;
  double fixedAccumulator_ = 0;
  Runtime* previous_ = nullptr;
  // Instantiate's working lists, kept between calls so that spawning during play takes no memory
  // for them: the source tree in pre-order with each object's parent's place, the copies in the
  // same order, and the new id of every source id (sorted by the source's id).
  struct CopyScratch {
    std::vector<std::pair<const GameObject*, int>> tree;
    std::vector<GameObject*> copies;
    std::vector<std::pair<uint64_t, ObjectId>> ids;
  };
  CopyScratch copyScratch_;
};

// Makes FindFirstObjectOfType(typeid(T)) match subclasses of T too (types added with AddComponent
// are registered already).
template <class T>
void RegisterType() {
  detail::RegisterOnce<T>();
}

// The current runtime's operations, in the words the components use.
GameObject* Instantiate(const GameObject& source, Transform* parent = nullptr, bool worldPositionStays = false);
template <class T>
  requires std::is_base_of_v<Component, T>
T* Instantiate(const T& source, Transform* parent = nullptr, bool worldPositionStays = false) {
  const GameObject& owner = source.gameObject();
  GameObject* copy = Instantiate(owner, parent, worldPositionStays);
  // The copy's component at the same position in the list.
  const auto& from = owner.Components();
  for (size_t i = 0; i < from.size(); ++i) {
    if (from[i].get() == &source) return static_cast<T*>(copy->Components()[i].get());
  }
  return nullptr;
}
void Destroy(Object* object);
void DestroyImmediate(Object* object);
void DontDestroyOnLoad(GameObject& object);
template <class T>
T* FindFirstObjectOfType() {
  return Runtime::Current().FindFirstObjectOfType<T>();
}
inline Component* FindFirstObjectOfType(std::type_index type) { return Runtime::Current().FindFirstObjectOfType(type); }

template <class F>
void Runtime::SafeCall(Component& component, const char* hook, F&& call) {
  try {
    call();
  } catch (const std::exception& e) {
    LogHookFailure(component, hook, e.what());
  } catch (...) {
    LogHookFailure(component, hook, "unknown failure");
  }
}

}  // namespace engine
