#pragma once

#include <mutex>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeName.h"

// One registered component of type T per process. A newcomer created while an instance exists
// has its whole object destroyed; a destroyed instance counts as none.
template <class T>
class Performance_Singleton : public engine::Component {
 public:
  static T* Instance() {
    std::lock_guard<std::mutex> guard(_lock);
    T* instance = _instance.Get();
    if (!instance) {
      const std::string name = engine::TypeName(typeid(T));
      engine::Log::Info("[Singleton] An instance of " + name +
                        " is trying to be accessed, but it wasn't initialized first. Make sure to add an instance of " +
                        name + " in the scene before  trying to access it.");
    }
    return instance;
  }

  void Awake() override {
    std::lock_guard<std::mutex> guard(_lock);
    T* current = _instance.Get();
    if (current && current != this) {
      m_rejected = true;
      engine::Destroy(&gameObject());
      return;
    }
    _instance = engine::Ref<T>(static_cast<T*>(this));
  }

  // False for a newcomer that was turned away (its object is on its way out).
  bool IsRegisteredInstance() const { return !m_rejected; }

 private:
  inline static engine::Ref<T> _instance;
  inline static std::mutex _lock;
  bool m_rejected = false;
};
