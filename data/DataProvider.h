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
    if (entry.value == newValue) return;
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
