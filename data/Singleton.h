#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeName.h"

// A scene component reachable through Instance(): the remembered instance while it exists, else
// the first active T of the loaded scene, else a new scene object named after T with a T added.
// No duplicate check; survival across scene loads is T's own business.
template <class T>
class Singleton : public engine::Component {
 public:
  static T* Instance() {
    if (T* remembered = instance_.Get()) return remembered;
    T* found = engine::FindFirstObjectOfType<T>();
    if (!found) found = engine::GameObject::Create(engine::TypeName<T>())->template AddComponent<T>();
    instance_ = engine::Ref<T>(found);
    return found;
  }

 private:
  static inline engine::Ref<T> instance_;
};
