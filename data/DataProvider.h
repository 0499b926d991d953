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

  static void SetValue(DataKeyView key, const T& newValue) {
    auto& table = Table();
    auto it = table.find(key);
    if (it != table.end()) {
      if (it->second.value == newValue) return;
      it->second.value = newValue;
    } else {
      it = table.emplace(DataKey(key), Entry{newValue, &EventProvider<T>::SetFor(key)}).first;
    }
    // The same raise as EventProvider<T>::Invoke(key, newValue), without looking the key up again.
    it->second.changes->Raise(newValue);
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
  struct Entry {
    T value;
    DelegateSet<T>* changes;  // the key's set in EventProvider<T>
  };
  using Map = std::unordered_map<DataKey, Entry, DataKeyHash, DataKeyEqual>;
  static Map& Table() {
    static Map table;
    return table;
  }
};
