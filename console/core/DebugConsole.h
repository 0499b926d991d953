#pragma once

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "console/core/ConsoleEvent.h"
#include "console/core/DebugValue.h"
#include "engine/core/Object.h"

// The console's registry of debuggable items.
//
// Items are registered by the scan (ReflectionCore) and read, written and triggered by the panel's
// widgets by (group, item, target), never through direct references to members:
//
//   float speed = DebugConsole::Get<float>("Wave", "speed", wave);   // default when missing
//   DebugConsole::Set<float>("Wave", "speed", 3.5f, wave);             // nothing when missing
//   DebugConsole::Invoke("General", "ReloadFirstScene", nullptr);     // static: no target
//
// Value types with a widget: bool, int, float, std::string (text), engine::Color, engine::Vector2,
// engine::Vector3, JoystickData, ZoomSliderData; actions have the type identity DebugAction. Any
// other type reads through Get<T> as well (boxed as DebugAny), but the panel has no widget for it.
//
// Every operation runs on the main thread; only OnDebugItemChanged may be subscribed from anywhere.
// The store only grows: nothing is removed, so a group once listed stays, with its items in
// first-insertion order.

// One registered item. Copied into the registry; equal when every field is.
struct PropertyMeta {
  std::string propertyName;
  std::type_index propertyType = typeid(void);
  std::type_index targetType = typeid(void);
  bool isStatic = false;
  DebugSetter Set = nullptr;      // absent when the member cannot be written
  DebugGetter Get = nullptr;      // absent when the member cannot be read (actions)
  DebugInvoker Invoke = nullptr;  // present only for actions
  DebugRange range;               // of a float or int item whose mark gives one; empty otherwise
  std::string confirmation;       // of an action: asked before it runs; empty when it just runs

  bool IsReadOnly() const { return Set == nullptr && Get != nullptr; }
  bool operator==(const PropertyMeta&) const = default;
};

template <>
struct std::hash<PropertyMeta> {
  size_t operator()(const PropertyMeta& meta) const noexcept { return std::hash<std::string>{}(meta.propertyName); }
};

// A map from text to V that enumerates in first-insertion order; replacing a value keeps its place.
// Lookups by string_view allocate nothing. References to values stay valid until the next insertion.
template <class V>
class InsertionOrderedMap {
 public:
  using Entry = std::pair<std::string, V>;

  const V* Find(std::string_view key) const {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &entries_[it->second].second;
  }
  V* Find(std::string_view key) {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &entries_[it->second].second;
  }
  bool Contains(std::string_view key) const { return index_.find(key) != index_.end(); }

  // The value under key, added (default-constructed) at the end when new.
  V& GetOrAdd(std::string_view key) {
    if (V* found = Find(key)) return *found;
    index_.emplace(std::string(key), entries_.size());
    return entries_.emplace_back(std::string(key), V{}).second;
  }
  // Stores value under key, in place when the key exists.
  void Put(std::string_view key, V value) { GetOrAdd(key) = std::move(value); }

  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  const Entry& operator[](size_t i) const { return entries_[i]; }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }
  void clear() {
    entries_.clear();
    index_.clear();
  }

 private:
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
  };
  std::vector<Entry> entries_;
  std::unordered_map<std::string, size_t, Hash, std::equal_to<>> index_;
};

using DebugGroup = InsertionOrderedMap<PropertyMeta>;
// The store: group name -> item name -> record. "" is a valid group (items whose mark names none).
using DebugGroups = InsertionOrderedMap<DebugGroup>;

// GetTargetType asked for an item that was never registered.
class DebugItemNotFoundError : public std::out_of_range {
 public:
  DebugItemNotFoundError(std::string_view group, std::string_view property)
      : std::out_of_range("The console has no item \"" + std::string(property) + "\" in group \"" + std::string(group) +
                          "\"") {}
};

class DebugConsole {
 public:
  // Stores the record under its propertyName in group (creating the group), replacing any record
  // of that name in place; then raises OnDebugItemChanged, once per call.
  static void RegisterDebugProperty(std::string_view group, const PropertyMeta& property);

  // Reads an item. The default of T (zero in every component, "" for text) when the group or item
  // is missing, the item cannot be read, or an instance item has no target; in that order. Throws
  // DebugInvalidCastError when the item holds another type than T and DebugNullValueError when a
  // value type reads as absent. Failures of the member itself reach the caller unchanged.
  template <class T>
  static T Get(std::string_view group, std::string_view property, engine::Object* target) {
    const PropertyMeta* meta = Find(group, property);
    if (!meta || !meta->Get) return DebugDefault<T>();
    if (!target && !meta->isStatic) return DebugDefault<T>();
    return UnboxDebugValue<T>(meta->Get(target));
  }

  // Writes an item; the same guards as Get, doing nothing instead of returning a default. Raises no
  // event.
  template <class T>
  static void Set(std::string_view group, std::string_view property, const T& newValue, engine::Object* target) {
    const PropertyMeta* meta = Find(group, property);
    if (!meta || !meta->Set) return;
    if (!target && !meta->isStatic) return;
    meta->Set(target, BoxDebugValue<T>(newValue));
  }

  // Triggers an action; the same guards, testing the invoke callback.
  static void Invoke(std::string_view group, std::string_view property, engine::Object* target);

  // The type the item was found on. Throws DebugItemNotFoundError for an unregistered item.
  static std::type_index GetTargetType(std::string_view group, std::string_view property);

  // The record, or null.
  static const PropertyMeta* Find(std::string_view group, std::string_view property);
  // Every group with its items, in first-insertion order.
  static const DebugGroups& Groups();

  // Raised after every registration.
  static constinit inline ConsoleEvent<> OnDebugItemChanged;

  // Tests only: forgets every item.
  static void ClearForTests();
};
