#pragma once

#include <cmath>
#include <type_traits>
#include <unordered_map>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "data/DataKey.h"
#include "data/EventProvider.h"
#include "data/KeyNotFoundError.h"

// Whether writing `b` over `a` leaves the value as it was. Value equality, except that a NaN over
// a NaN is unchanged too (component by component for vectors and rotations): NaN never equals
// itself, and a change callback that writes its value back would otherwise never stop.
template <class T>
bool IsSameValue(const T& a, const T& b) {
  if constexpr (std::is_floating_point_v<T>) {
    return a == b || (std::isnan(a) && std::isnan(b));
  } else if constexpr (std::is_same_v<T, glm::vec2> || std::is_same_v<T, glm::vec3> || std::is_same_v<T, glm::vec4> ||
                       std::is_same_v<T, glm::quat>) {
    for (int i = 0; i < T::length(); ++i) {
      if (!IsSameValue(a[i], b[i])) return false;
    }
    return true;
  } else {
    return a == b;
  }
}

// The process-wide keyed value store for one value type. Every change of a value is announced
// through EventProvider<T> under the same key; writing an unchanged value (IsSameValue)
// announces nothing.
template <class T>
class DataProvider {
 public:
  using Callback = Delegate<T>;

  // A key's place in the table. Entries are never removed and stay at their address, so callers
  // with a fixed key (the game's enum keys) may keep the pointer and skip the lookup.
  struct Entry {
    T value;
    DelegateSet<T>* changes;  // the key's set in EventProvider<T>
  };

  // Fails with KeyNotFoundError when the key was never written.
  static T GetValue(DataKeyView key) {
    auto& table = Table();
    auto it = table.find(key);
    if (it == table.end()) throw KeyNotFoundError(key);
    return it->second.value;
  }

  static bool TryGetValue(DataKeyView key, T& value) {
    auto& table = Table();
    auto it = table.find(key);
    if (it == table.end()) return false;
    value = it->second.value;
    return true;
  }

  static bool HasKey(DataKeyView key) { return Table().find(key) != Table().end(); }

  // Null while the key was never written.
  static Entry* Find(DataKeyView key) {
    auto& table = Table();
    auto it = table.find(key);
    return it == table.end() ? nullptr : &it->second;
  }

  static void SetValue(DataKeyView key, const T& newValue) {
    auto& table = Table();
    auto it = table.find(key);
    if (it == table.end()) {
      Entry& added = table.emplace(DataKey(key), Entry{newValue, &EventProvider<T>::SetFor(key)}).first->second;
      added.changes->Raise(newValue);
      return;
    }
    SetValue(it->second, newValue);
  }

  // SetValue on an entry found before.
  static void SetValue(Entry& entry, const T& newValue) {
    if (IsSameValue(entry.value, newValue)) return;
    entry.value = newValue;
    // The same raise as EventProvider<T>::Invoke(key, newValue), without looking the key up again.
    entry.changes->Raise(newValue);
  }

  static void RegisterOnValueChange(DataKeyView key, const Callback& callback) {
    EventProvider<T>::RegisterEvent(key, callback);
  }
  static void RegisterOnValueChange_NoDebug(DataKeyView key, const Callback& callback) {
    EventProvider<T>::RegisterEvent(key, callback);
  }
  static void UnregisterOnValueChange(DataKeyView key, const Callback& callback) {
    EventProvider<T>::UnregisterEvent(key, callback);
  }

 private:
  using Map = std::unordered_map<DataKey, Entry, DataKeyHash, DataKeyEqual>;
  static Map& Table() {
    static Map table;
    return table;
  }
};
