#pragma once

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

#include "data/Delegate.h"

// A process-wide event of the console. Any number of subscribers; subscribing and unsubscribing
// swap in a new subscriber list by compare-and-swap, so they are safe from any thread. A raise
// calls the list as it was when the raise began and allocates nothing; a subscriber whose target
// object is gone is skipped. Part of the marks unit (header-only).
template <class... Args>
class ConsoleEvent {
 public:
  using Callback = Delegate<Args...>;
  using List = std::vector<Callback>;

  constexpr ConsoleEvent() noexcept = default;
  ConsoleEvent(const ConsoleEvent&) = delete;
  ConsoleEvent& operator=(const ConsoleEvent&) = delete;

  // False when the callback was subscribed already (each callback is held once).
  bool Subscribe(const Callback& callback) {
    if (!callback) return false;
    return Update([&](List& list) {
      if (std::find(list.begin(), list.end(), callback) != list.end()) return false;
      list.push_back(callback);
      return true;
    });
  }

  // False when the callback was not subscribed.
  bool Unsubscribe(const Callback& callback) {
    return Update([&](List& list) {
      auto it = std::find(list.begin(), list.end(), callback);
      if (it == list.end()) return false;
      list.erase(it);
      return true;
    });
  }

  void Raise(Args... args) const {
    const std::shared_ptr<const List> list = subscribers_.load();
    if (!list) return;
    for (const Callback& callback : *list) callback.Invoke(args...);
  }

  bool HasSubscribers() const { return SubscriberCount() > 0; }
  size_t SubscriberCount() const {
    const std::shared_ptr<const List> list = subscribers_.load();
    return list ? list->size() : 0;
  }
  bool IsSubscribed(const Callback& callback) const {
    const std::shared_ptr<const List> list = subscribers_.load();
    return list && std::find(list->begin(), list->end(), callback) != list->end();
  }

 private:
  // Applies `change` to a copy of the list (dropping dead subscribers) and swaps it in, retrying
  // when another thread swapped first.
  template <class F>
  bool Update(F&& change) {
    std::shared_ptr<const List> expected = subscribers_.load();
    for (;;) {
      auto next = std::make_shared<List>();
      if (expected) {
        for (const Callback& c : *expected) {
          if (c.IsAlive()) next->push_back(c);
        }
      }
      const bool changed = change(*next);
      if (!changed && expected && next->size() == expected->size()) return false;
      std::shared_ptr<const List> desired = std::move(next);
      if (subscribers_.compare_exchange_weak(expected, desired)) return changed;
    }
  }

  std::atomic<std::shared_ptr<const List>> subscribers_;
};
