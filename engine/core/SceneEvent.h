#pragma once

#include <functional>
#include <memory>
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
  SceneEvent() = default;
  // A copy has a list of its own (its handlers' targets follow an instantiated tree).
  SceneEvent(const SceneEvent& other) : entries_(CopyOf(other.entries_)) {}
  SceneEvent& operator=(const SceneEvent& other) {
    if (this != &other) entries_ = CopyOf(other.entries_);
    return *this;
  }
  SceneEvent(SceneEvent&&) noexcept = default;
  SceneEvent& operator=(SceneEvent&&) noexcept = default;

  template <class T>
  void AddListener(T* target, void (T::*method)(Args...)) {
    Editable().push_back({Ref<Object>(static_cast<Object*>(target)),
                          [method](Object& o, Args... args) { (static_cast<T&>(o).*method)(args...); }, {}});
  }
  template <class T>
  void AddListener(T* target, std::function<void(T&, Args...)> call) {
    Editable().push_back({Ref<Object>(static_cast<Object*>(target)),
                          [call](Object& o, Args... args) { call(static_cast<T&>(o), args...); }, {}});
  }
  // A handler that belongs to no object.
  void AddListener(std::function<void(Args...)> call) { Editable().push_back({Ref<Object>(), {}, std::move(call)}); }

  void RemoveAllListeners() {
    if (entries_.use_count() == 1) {
      entries_->clear();
    } else {
      entries_.reset();  // a raise in progress keeps the list it started with
    }
  }
  size_t Count() const { return entries_ ? entries_->size() : 0; }

  // Runs the handlers in order. Handlers may add or remove others: the list changes for the next
  // raise, this one runs the list it started with (a change made meanwhile edits a copy), so a
  // raise itself copies nothing.
  void Invoke(Args... args) const {
    if (!entries_) return;
    const std::shared_ptr<const std::vector<Entry>> running = entries_;
    for (const Entry& e : *running) {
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
  using List = std::vector<Entry>;

  static std::shared_ptr<List> CopyOf(const std::shared_ptr<List>& list) {
    return list ? std::make_shared<List>(*list) : nullptr;
  }
  // The list to change: copied first while a raise runs over it.
  List& Editable() {
    if (!entries_) {
      entries_ = std::make_shared<List>();
    } else if (entries_.use_count() > 1) {
      entries_ = CopyOf(entries_);
    }
    return *entries_;
  }

  std::shared_ptr<List> entries_;
};

}  // namespace engine
