#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Runtime.h"

namespace engine {

GameObject::GameObject() = default;

// Components and the transform are not copied here. With no parent yet, the copy's effective state
// is simply its own flag.
GameObject::GameObject(const GameObject& other)
    : Object(other), layer(other.layer), activeSelf_(other.activeSelf_), activeInHierarchy_(other.activeSelf_) {}

GameObject::~GameObject() {
  // Components go before the transform, children were destroyed by the runtime first.
  while (components_.size() > 1) components_.pop_back();
  components_.clear();
}

GameObject* GameObject::Spawn(std::string name, Transform* parent, std::unique_ptr<Transform> transform,
                              Component::CloneFn clone, uint8_t contactHooks) {
  auto* object = new GameObject();
  object->name = std::move(name);
  Runtime::Current().Register(object);
  transform->gameObject_ = object;
  transform->cloneFn_ = clone;
  transform->contactHooks_ = contactHooks;
  object->contactHooks_ = contactHooks;
  object->transform_ = transform.get();
  object->components_.push_back(std::move(transform));
  if (parent) object->transform_->SetParent(parent, false);
  return object;
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
  return Spawn(std::move(name), parent, std::make_unique<Transform>(), &detail::CloneComponent<Transform>,
               detail::ContactHooksOf<Transform>());
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> component, Component::CloneFn clone,
                                       uint8_t hookMask) {
  Component* raw = component.get();
  raw->gameObject_ = this;
  raw->cloneFn_ = clone;
  raw->hookMask_ = raw->WantsFrameHooks() ? hookMask : 0;
  contactHooks_ |= raw->contactHooks_;
  components_.push_back(std::move(component));
  Runtime::Current().OnComponentAttached(*raw);
  return raw;
}

void GameObject::RemoveComponent(Component* component) {
  auto it = std::find_if(components_.begin(), components_.end(),
                         [component](const auto& c) { return c.get() == component; });
  if (it == components_.end()) return;
  components_.erase(it);
  contactHooks_ = 0;
  for (const auto& c : components_) contactHooks_ |= c->contactHooks_;
}

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  activeSelf_ = value;
  Transform* parent = transform_->GetParent();
  // Under an inactive parent the flag changes but the effective state stays false, so nothing is
  // reported until the parent becomes active.
  UpdateActiveInHierarchy(parent ? parent->gameObject().activeInHierarchy() : true);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
  const bool now = parentActive && activeSelf_;
  // Stops the recursion where nothing changes: when a parent is activated, a child whose own flag
  // is off stays inactive and its whole subtree is skipped.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  // Parents change before children: a deactivated parent disables its own components first,
  // an activated parent enables its own first.
  Runtime::Current().OnActiveChanged(*this);
  // Indexing and rereading the size each pass, rather than holding an iterator, tolerates children
  // being added or removed by code that runs during the recursion.
  for (size_t i = 0; i < transform_->Children().size(); ++i) {
    transform_->Children()[i]->gameObject().UpdateActiveInHierarchy(now);
  }
}

}  // namespace engine
