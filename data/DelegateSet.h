#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "data/Delegate.h"

// A set of callbacks holding each callback at most once.
//
// Raise copies the set first and calls the copy, so callbacks may add or remove themselves or
// others meanwhile: a callback removed during a raise is still called in it when it was in the
// copy, one added is first called by the next raise. A callback whose target is gone is skipped
// and dropped from the set. A failure thrown by a callback ends the raise and reaches the caller.
//
// The copies come from a per-type pool of buffers, so a raise allocates nothing once the buffers
// have grown to the set sizes in use (nested raises take a buffer each).
template <class... Args>
class DelegateSet {
 public:
  using Callback = Delegate<Args...>;

  // False when the set already holds the callback.
  bool Add(const Callback& callback) {
    if (!callback) return false;
    if (std::find(items_.begin(), items_.end(), callback) != items_.end()) return false;
    items_.push_back(callback);
    return true;
  }

  // False when the set did not hold it.
  bool Remove(const Callback& callback) {
    auto it = std::find(items_.begin(), items_.end(), callback);
    if (it == items_.end()) return false;
    items_.erase(it);
    return true;
  }

  bool Contains(const Callback& callback) const {
    return std::find(items_.begin(), items_.end(), callback) != items_.end();
  }
  size_t Count() const { return items_.size(); }
  bool Empty() const { return items_.empty(); }
  void Clear() { items_.clear(); }

  void Raise(Args... args) {
    if (items_.empty()) return;
    Snapshot snapshot;
    snapshot.items.assign(items_.begin(), items_.end());
    bool sawDead = false;
    for (const Callback& callback : snapshot.items) {
      if (!callback.Invoke(args...)) sawDead = true;
    }
    if (sawDead) PruneDead();
  }

  void PruneDead() {
    std::erase_if(items_, [](const Callback& c) { return !c.IsAlive(); });
  }

 private:
  // Borrows a buffer from the pool for the length of one raise.
  struct Snapshot {
    std::vector<Callback>& items;
    Snapshot() : items(Acquire()) {}
    ~Snapshot() {
      items.clear();
      --Depth();
    }
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;
  };

  // One buffer per nesting depth of raises; each buffer is boxed so its address stays put.
  static std::vector<std::unique_ptr<std::vector<Callback>>>& Buffers() {
    static std::vector<std::unique_ptr<std::vector<Callback>>> buffers;
    return buffers;
  }
  static size_t& Depth() {
    static size_t depth = 0;
    return depth;
  }
  static std::vector<Callback>& Acquire() {
    auto& buffers = Buffers();
    const size_t depth = Depth();
    if (depth == buffers.size()) buffers.push_back(std::make_unique<std::vector<Callback>>());
    ++Depth();
    return *buffers[depth];
  }

  std::vector<Callback> items_;
};
