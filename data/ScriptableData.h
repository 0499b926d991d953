#pragma once

#include "data/DataProvider.h"
#include "data/Delegate.h"
#include "data/EventProvider.h"
#include "data/ReferenceBase.h"

template <class... T>
class ScriptableData;

// A data asset: seeds its key with an authored default when it is loaded. Loading happens once per
// asset for the process (the engine keeps assets for the whole run); every asset that exists when a
// scene is built is loaded before any component of that scene gets Awake (see DataAssetLoader).
template <>
class ScriptableData<> : public ReferenceBase {
 public:
  ScriptableData();
  ~ScriptableData() override;
  ScriptableData(const ScriptableData& other);
  ScriptableData& operator=(const ScriptableData&) = delete;

  // Authoring flags; the running game ignores them.
  bool SaveRuntimeEditorChanges = false;
  bool AllowChangesInDrawer = false;

  // Seeds the key unless the asset is loaded already.
  void Load();
  // The engine dropped the asset: the next Load seeds again.
  void Unload();
  bool IsLoaded() const { return loaded_; }

  // Loads every data asset not loaded yet, in creation order.
  static void LoadPending();
  // Puts the authored value of every loaded asset back into the store, in creation order, with the
  // change events a set raises: what a fresh install starts from (erasing the saved data uses it).
  static void ReseedAll();

 protected:
  virtual void OnLoad() = 0;
  virtual void Reseed() = 0;

 private:
  bool loaded_ = false;
};

// A data asset of one value type: Value reads and writes DataProvider<T> under Key.
template <class T>
class ScriptableData<T> : public ScriptableData<> {
 public:
  using ValueType = T;

  T m_editorValue{};

  T Value() const { return DataProvider<T>::GetValue(Key()); }
  void SetValue(const T& value) { DataProvider<T>::SetValue(Key(), value); }
  bool TryGetValue(T& value) const { return DataProvider<T>::TryGetValue(Key(), value); }

  // The OnValueChange event: callbacks taking T, kept by EventProvider<T> under Key.
  void AddOnValueChange(const Delegate<T>& callback) { EventProvider<T>::RegisterEvent(Key(), callback); }
  void RemoveOnValueChange(const Delegate<T>& callback) { EventProvider<T>::UnregisterEvent(Key(), callback); }

  // The value the asset last saw in the store (authoring tools show it).
  const T& LastSeenValue() const { return lastSeen_; }

 protected:
  void OnLoad() override {
    lastSeen_ = m_editorValue;
    DataProvider<T>::SetValue(Key(), m_editorValue);
    AddOnValueChange(Delegate<T>(this, &ScriptableData<T>::OnStoreValueChanged));
  }
  void Reseed() override { SetValue(m_editorValue); }

 private:
  void OnStoreValueChanged(T value) { lastSeen_ = value; }

  T lastSeen_{};
};
