#pragma once

#include <memory>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;

// A behaviour attached to a GameObject. The frame loop calls the hooks:
//   Awake      once, when the object is first active (after the whole scene or copy is built)
//   OnEnable   each time the component becomes active and enabled
//   Start      once, before the first Update
//   FixedUpdate, Update, LateUpdate   every fixed step / frame / after all updates
//   OnDisable  each time it stops being active and enabled
//   OnDestroy  once, when destroyed (only if Awake ran)
// and the physics notifications. A failure thrown from a hook is logged and the loop goes on.
class Component : public Object {
 public:
  Component() = default;
  Component(const Component& other);
  Component& operator=(const Component&) = delete;
  ~Component() override;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  bool isActiveAndEnabled() const { return live_; }

  template <class T>
  T* GetComponent() const;  // defined in GameObject.h

  // Timed sequences owned by this component.
  CoroutineHandle StartCoroutine(Coroutine coroutine);
  void StopCoroutine(CoroutineHandle handle);
  void StopAllCoroutines();

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerStay(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnCollisionStay(const Collision& /*collision*/) {}
  virtual void OnCollisionExit(const Collision& /*collision*/) {}

  virtual void OnApplicationFocus(bool /*hasFocus*/) {}
  virtual void OnApplicationQuit() {}

  // The frame loop calls FixedUpdate, Update and LateUpdate only on components whose class
  // overrides them (worked out when the component is added), so components without per-frame work
  // cost nothing per frame. Returning false here opts out of all three regardless.
  virtual bool WantsFrameHooks() const { return true; }

  enum HookBits : uint8_t { kFixedUpdateHook = 1, kUpdateHook = 2, kLateUpdateHook = 4 };

  // Which physics notifications the component's class overrides, one bit per hook, worked out when
  // it is added like the frame hooks (everything for a component attached another way): the
  // physics world calls only those, so the pieces of a broken building touching the floor call
  // nothing, and a volume that acts on entry alone is not told every step that its objects stay.
  enum ContactHookBits : uint8_t {
    kTriggerEnterHook = 1,
    kTriggerStayHook = 2,
    kTriggerExitHook = 4,
    kCollisionEnterHook = 8,
    kCollisionStayHook = 16,
    kCollisionExitHook = 32,
    kTriggerHooks = kTriggerEnterHook | kTriggerStayHook | kTriggerExitHook,
    kCollisionHooks = kCollisionEnterHook | kCollisionStayHook | kCollisionExitHook,
  };
  uint8_t ContactHooks() const { return contactHooks_; }

  using CloneFn = std::unique_ptr<Component> (*)(const Component&);

 private:
  friend class GameObject;
  friend class Runtime;
  friend class CoroutineScheduler;

  GameObject* gameObject_ = nullptr;
  CloneFn cloneFn_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;          // OnEnable ran and OnDisable has not
  bool destroyPending_ = false;
  bool destroyed_ = false;
  uint8_t hookMask_ = 0;
  uint8_t contactHooks_ = kTriggerHooks | kCollisionHooks;
  int32_t listIndex_[3] = {-1, -1, -1};  // position in the runtime's fixed/update/late lists
  // The newest of the scheduler slots this component owns, 0 for none; the slots link the rest, so
  // starting a coroutine takes no memory of the component's.
  uint32_t newestCoroutine_ = 0;
};

}  // namespace engine
