#pragma once

#include <unordered_map>

#include "data/DataKey.h"
#include "data/EventProvider.h"
#include "data/KeyNotFoundError.h"

// The process-wide keyed value store for one value type. Every change of a value is announced
// through EventProvider<T> under the same key; writing an unchanged value announces nothing.
template <class T>
class DataProvider {
 public:
  using Callback = Delegate<T>;

  // Fails with KeyNotFoundError when the key was never written.
  static T GetValue(DataKeyView key) {
    auto& table = Table();
    auto it = table.find(key);
    if (it == table.end()) throw KeyNotFoundError(key);
    return it->second;
  }

  static bool TryGetValue(DataKeyView key, T& value) {
    auto& table = Table();
    auto it = table.find(key);
    if (it == table.end()) return false;
    value = it->second;
    return true;
  }

  static bool HasKey(DataKeyView key) { return Table().find(key) != Table().end(); }

  static void SetValue(DataKeyView key, const T& newValue) {
    auto& table = Table();
    auto it = table.find(key);
    if (it != table.end()) {
      if (it->second == newValue) return;
      it->second = newValue;
    } else {
      table.emplace(DataKey(key), newValue);
    }
    EventProvider<T>::Invoke(key, newValue);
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
  using Map = std::unordered_map<DataKey, T, DataKeyHash, DataKeyEqual>;
  static Map& Table() {
    static Map table;
    return table;
  }
};
