#pragma once

#include <cstddef>

#include "data/DataProvider.h"
#include "data/Datakeys.h"
#include "data/EventProvider.h"
#include "data/EventsKeys.h"

// The game's helpers over the keyed store and the event hub: they take the key enums and use the
// value names as key texts.
class Extensions {
 public:
  template <class T = int>
  static T Get(Datakeys key) {
    const auto* entry = EntryOf<T>(key);
    if (!entry) throw KeyNotFoundError(KeyName(key));
    return entry->value;
  }

  template <class T = int>
  static void Set(Datakeys key, const T& value) {
    if (auto* entry = EntryOf<T>(key)) {
      DataProvider<T>::SetValue(*entry, value);
    } else {
      DataProvider<T>::SetValue(KeyName(key), value);
    }
  }

  // Fails like Get when the key was never written.
  static void IncrementInt(Datakeys key);

  // Registers for changes, then calls the callback once with the current value. The read fails
  // (after the registration) when the key was never written.
  template <class T = int>
  static void Subscribe(Datakeys key, const Delegate<T>& callback) {
    const std::string_view name = KeyName(key);
    DataProvider<T>::RegisterOnValueChange(name, callback);
    const T current = DataProvider<T>::GetValue(name);
    callback.Invoke(current);
  }

  template <class T = int>
  static void UnSubscribe(Datakeys key, const Delegate<T>& callback) {
    DataProvider<T>::UnregisterOnValueChange(KeyName(key), callback);
  }

  static void InvokeEvent(EventsKeys key);
  // No immediate call.
  static void Subscribe(EventsKeys key, const Delegate<>& callback);
  static void UnSubscribe(EventsKeys key, const Delegate<>& callback);

 private:
  // An enum key always names the same text, so its store entry is looked up once and kept.
  template <class T>
  static typename DataProvider<T>::Entry* EntryOf(Datakeys key) {
    static typename DataProvider<T>::Entry* cache[kDatakeysCount] = {};
    const auto index = static_cast<size_t>(key);
    if (index >= kDatakeysCount) return DataProvider<T>::Find(KeyName(key));
    if (!cache[index]) cache[index] = DataProvider<T>::Find(KeyName(key));
    return cache[index];
  }
};
