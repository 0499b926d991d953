#pragma once

#include <unordered_map>

#include "data/DataKey.h"
#include "data/DelegateSet.h"

// The process-wide keyed event hubs. EventProvider<> holds parameterless callbacks per key,
// EventProvider<T> callbacks taking one T. Keys whose set became empty stay in the table; nothing
// clears the hubs during a run.
template <class... T>
class EventProvider;

namespace detail {
template <class... Args>
class EventHub {
 public:
  using Callback = Delegate<Args...>;

  static void RegisterEvent(DataKeyView key, const Callback& callback) { SetFor(key).Add(callback); }
  static void RegisterEvent_NoDebug(DataKeyView key, const Callback& callback) { RegisterEvent(key, callback); }

  static void UnregisterEvent(DataKeyView key, const Callback& callback) {
    auto& table = Table();
    auto it = table.find(key);
    if (it != table.end()) it->second.Remove(callback);
  }

  static void Invoke(DataKeyView key, Args... args) {
    auto& table = Table();
    auto it = table.find(key);
    if (it == table.end()) return;
    // Nodes of an unordered_map stay put when callbacks add keys, so the set outlives the raise.
    it->second.Raise(args...);
  }

  // The key's set, made empty when absent. Sets are never removed and stay at their address, so
  // the value store keeps this pointer with its entry and raises without a second lookup.
  static DelegateSet<Args...>& SetFor(DataKeyView key) {
    auto& table = Table();
    auto it = table.find(key);
    if (it == table.end()) it = table.emplace(DataKey(key), DelegateSet<Args...>()).first;
    return it->second;
  }

  // Tools and tests: how many callbacks a key holds (0 when it has no set).
  static size_t CountFor(DataKeyView key) {
    auto& table = Table();
    auto it = table.find(key);
    return it == table.end() ? 0 : it->second.Count();
  }
  static bool HasKey(DataKeyView key) { return Table().find(key) != Table().end(); }

 private:
  using Map = std::unordered_map<DataKey, DelegateSet<Args...>, DataKeyHash, DataKeyEqual>;
  static Map& Table() {
    static Map table;
    return table;
  }
};
}  // namespace detail

template <>
class EventProvider<> : public detail::EventHub<> {};

template <class T>
class EventProvider<T> : public detail::EventHub<T> {};
