#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

// Only declared here; the templates that walk the Transform tree are defined after Transform.h is
// included further down, because they need its full definition.
class Transform;

// An object of the scene: a name, a layer (0-31), an active flag, one Transform and the components
// added to it. GameObjects are owned by the running scene; code refers to them through Ref<T>.
class GameObject : public Object {
 public:
  // Creates an active object at the scene root, or under parent (keeping its local placement at
  // the origin of the parent). TTransform lets interface objects carry a rectangle transform.
  static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
  template <class TTransform>
  static GameObject* CreateWith(std::string name, Transform* parent = nullptr);

  GameObject(const GameObject& other);  // copies the flags only; Instantiate copies the rest
  ~GameObject() override;

  Transform& transform() const { return *transform_; }

  int layer = 0;

  // activeSelf is the object's own switch; activeInHierarchy is also false when a parent is
  // inactive. An active child under an inactive parent reports true for the first and false for
  // the second.
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool value);

  // Kept when another scene loads.
  bool dontDestroyOnLoad() const { return dontDestroyOnLoad_; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args);

  template <class T>
  T* GetComponent() const;
  // Appends to out without clearing it, so one vector can gather results from several objects.
  template <class T>
  void GetComponents(std::vector<T*>& out) const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  // The physics notifications any of its components takes (the union of their ContactHooks): the
  // physics world passes over an object none of whose components takes a notification without
  // walking them.
  uint8_t ContactHooks() const { return contactHooks_; }

  bool IsDestroyPending() const { return destroyPending_; }

 private:
  friend class Runtime;
  friend class Transform;
  friend class Component;
  GameObject();
  static GameObject* Spawn(std::string name, Transform* parent, std::unique_ptr<Transform> transform,
                           Component::CloneFn clone, uint8_t contactHooks);

  Component* AttachComponent(std::unique_ptr<Component> component, Component::CloneFn clone, uint8_t hookMask);
  void RemoveComponent(Component* component);
  void UpdateActiveInHierarchy(bool parentActive);

  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool dontDestroyOnLoad_ = false;
  bool destroyPending_ = false;
  uint8_t contactHooks_ = 0;
  // Slot in Runtime's object list, or -1 while unregistered or once destruction has taken it out.
  int32_t runtimeIndex_ = -1;
};

namespace detail {
template <class T>
std::unique_ptr<Component> CloneComponent(const Component& source) {
  if constexpr (std::is_copy_constructible_v<T>) {
    return std::make_unique<T>(static_cast<const T&>(source));
  } else {
    return nullptr;
  }
}
void RegisterTypeTest(std::type_index type, bool (*test)(const Component&));
// Which frame hooks a component class overrides: &T::Update names Component's own function only
// when no class between T and Component declares one.
template <class T>
constexpr uint8_t HookMaskOf() {
  uint8_t mask = 0;
  if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) mask |= Component::kFixedUpdateHook;
  if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) mask |= Component::kUpdateHook;
  if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) mask |= Component::kLateUpdateHook;
  return mask;
}
// Which physics notifications a component class overrides, the same way.
template <class T>
constexpr uint8_t ContactHooksOf() {
  using TriggerHook = void (Component::*)(Collider&);
  using CollisionHook = void (Component::*)(const Collision&);
  uint8_t mask = 0;
  if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter), TriggerHook>) mask |= Component::kTriggerEnterHook;
  if constexpr (!std::is_same_v<decltype(&T::OnTriggerStay), TriggerHook>) mask |= Component::kTriggerStayHook;
  if constexpr (!std::is_same_v<decltype(&T::OnTriggerExit), TriggerHook>) mask |= Component::kTriggerExitHook;
  if constexpr (!std::is_same_v<decltype(&T::OnCollisionEnter), CollisionHook>) mask |= Component::kCollisionEnterHook;
  if constexpr (!std::is_same_v<decltype(&T::OnCollisionStay), CollisionHook>) mask |= Component::kCollisionStayHook;
  if constexpr (!std::is_same_v<decltype(&T::OnCollisionExit), CollisionHook>) mask |= Component::kCollisionExitHook;
  return mask;
}

template <class T>
bool IsA(const Component& c) {
  if constexpr (std::is_base_of_v<T, Component>) {
    return true;  // every component is one
  } else {
    return dynamic_cast<const T*>(&c) != nullptr;
  }
}
template <class T>
bool RegisterOnce() {
  RegisterTypeTest(std::type_index(typeid(T)), &IsA<T>);
  return true;
}
}  // namespace detail

template <class TTransform>
GameObject* GameObject::CreateWith(std::string name, Transform* parent) {
  return Spawn(std::move(name), parent, std::make_unique<TTransform>(), &detail::CloneComponent<TTransform>,
               detail::ContactHooksOf<TTransform>());
}

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
  // One static exists per T, so the type test is registered on the first AddComponent<T> and not
  // again.
  [[maybe_unused]] static const bool registered = detail::RegisterOnce<T>();
  auto component = std::make_unique<T>(std::forward<Args>(args)...);
  component->contactHooks_ = detail::ContactHooksOf<T>();
  return static_cast<T*>(AttachComponent(std::move(component), &detail::CloneComponent<T>, detail::HookMaskOf<T>()));
}

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& c : components_) {
    // T may also be an interface class, since dynamic_cast tests the real type. Components marked
    // destroyed_ stay in the list while their OnDestroy runs and must not be found.
    if (auto* typed = dynamic_cast<T*>(c.get()); typed && !c->destroyed_) return typed;
  }
  return nullptr;
}

template <class T>
void GameObject::GetComponents(std::vector<T*>& out) const {
  for (const auto& c : components_) {
    if (auto* typed = dynamic_cast<T*>(c.get()); typed && !c->destroyed_) out.push_back(typed);
  }
}

}  // namespace engine

#include "engine/core/Transform.h"

template <class T>
T* engine::GameObject::GetComponentInChildren(bool includeInactive) const {
  // An inactive object makes everything below it inactive, so the whole branch can be skipped.
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* own = GetComponent<T>()) return own;
  for (Transform* child : transform_->Children()) {
    if (T* found = child->gameObject().GetComponentInChildren<T>(includeInactive)) return found;
  }
  return nullptr;
}

template <class T>
void engine::GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return;
  GetComponents<T>(out);
  for (Transform* child : transform_->Children()) child->gameObject().GetComponentsInChildren<T>(out, includeInactive);
}

template <class T>
T* engine::Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}

template <class T>
T* engine::GameObject::GetComponentInParent() const {
  // Starts at this object's own Transform, so a match here wins over one on a parent; active state
  // is not checked.
  for (Transform* t = transform_; t; t = t->GetParent()) {
    if (T* found = t->gameObject().GetComponent<T>()) return found;
  }
  return nullptr;
}
