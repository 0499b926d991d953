#pragma once

#include <functional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

// A handler list wired by a scene (a button's click, a level-end list). Each handler may name the
// object it belongs to: it is skipped once that object is gone, and when the list is copied with an
// instantiated tree, handlers on objects inside the tree follow the copies.
template <class... Args>
class SceneEvent {
 public:
  template <class T>
  void AddListener(T* target, void (T::*method)(Args...)) {
    entries_.push_back({Ref<Object>(static_cast<Object*>(target)),
                        [method](Object& o, Args... args) { (static_cast<T&>(o).*method)(args...); }, {}});
  }
  template <class T>
  void AddListener(T* target, std::function<void(T&, Args...)> call) {
    entries_.push_back({Ref<Object>(static_cast<Object*>(target)),
                        [call](Object& o, Args... args) { call(static_cast<T&>(o), args...); }, {}});
  }
  // A handler that belongs to no object.
  void AddListener(std::function<void(Args...)> call) { entries_.push_back({Ref<Object>(), {}, std::move(call)}); }

  void RemoveAllListeners() { entries_.clear(); }
  size_t Count() const { return entries_.size(); }

  // Runs the handlers in order on a snapshot, so handlers may add or remove others.
  void Invoke(Args... args) const {
    const std::vector<Entry> snapshot = entries_;
    for (const Entry& e : snapshot) {
      if (e.free) {
        e.free(args...);
      } else if (Object* target = e.target.Get()) {
        e.bound(*target, args...);
      }
    }
  }

 private:
  struct Entry {
    Ref<Object> target;
    std::function<void(Object&, Args...)> bound;
    std::function<void(Args...)> free;
  };
  std::vector<Entry> entries_;
};

}  // namespace engine
