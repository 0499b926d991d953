#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "data/DataProvider.h"
#include "data/Delegate.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/storage/Settings.h"

// The type names that make the saver's settings keys ("DB_System.Int32_List").
template <class T>
struct DataBankTypeName;
template <>
struct DataBankTypeName<int> {
  static constexpr const char* value = "System.Int32";
};
template <>
struct DataBankTypeName<float> {
  static constexpr const char* value = "System.Single";
};
template <>
struct DataBankTypeName<double> {
  static constexpr const char* value = "System.Double";
};
template <>
struct DataBankTypeName<bool> {
  static constexpr const char* value = "System.Boolean";
};
template <>
struct DataBankTypeName<std::string> {
  static constexpr const char* value = "System.String";
};

// Keeps the registered keys of one value type as one compact JSON object ({"A":3,"B":4}) in a
// single settings entry, written when the application loses focus or quits. All state is
// process-wide. A saved text that is not a JSON object of T values is copied to "<key>.corrupt"
// before anything can overwrite it, and the saver starts from an empty table.
template <class T>
class DataBankSaver {
 public:
  static const std::string& DataBankSaveKey() {
    static const std::string key = std::string("DB_") + DataBankTypeName<T>::value + "_List";
    return key;
  }

  // Loads the saved table on the first registration; when the table holds the key, the store's
  // value under it becomes the saved one. From then on every change of the key is kept for the
  // next save. Writes nothing to the settings store.
  static void RegisterKeyForPersistence(const std::string& key) {
    if (!_initialized) Initialise();
    auto it = _keysToPersist.find(key);
    if (it != _keysToPersist.end()) DataProvider<T>::SetValue(key, it->second);
    DataProvider<T>::RegisterOnValueChange(
        key, Delegate<T>::Make(nullptr, &kKeepTag, [key](T value) { _keysToPersist[key] = value; }));
  }

  // Writes the table under DataBankSaveKey and flushes the settings store.
  // A value JSON cannot hold (NaN, an infinity) is left out with a warning: written as null it
  // would make the whole table unreadable at the next launch. Text that is not UTF-8 is kept with
  // its bad bytes replaced (U+FFFD) rather than failing the save of every other key.
  static void Save() {
    nlohmann::json object = nlohmann::json::object();
    for (const auto& [key, value] : _keysToPersist) {
      if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(value)) {
          engine::Log::Warning(engine::FormatText("{0} is not a finite number; it is not saved", key));
          continue;
        }
      }
      object[key] = value;
    }
    engine::Settings::SetString(DataBankSaveKey(),
                                object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    engine::Settings::Save();
  }

  // Drops the table kept in memory and goes back to the state after quit (no focus or quit
  // listener), so nothing is written again until a key is registered anew. Erasing the saved data
  // calls it: otherwise the next focus loss would write the erased values back.
  static void Forget() {
    if (_initialized) {
      engine::Application::RemoveListener(focusListener_);
      engine::Application::RemoveListener(quitListener_);
    }
    _initialized = false;
    _keysToPersist.clear();
  }

  // Reads a saved table text into `out`; false when it is not a JSON object of T values. "null"
  // is a valid empty table.
  static bool Parse(const std::string& text, std::map<std::string, T>& out) {
    const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded()) return false;
    if (parsed.is_null()) return true;
    if (!parsed.is_object()) return false;
    for (const auto& [key, member] : parsed.items()) {
      T value{};
      if (!Read(member, value)) return false;
      out[key] = value;
    }
    return true;
  }

  static bool IsInitialized() { return _initialized; }
  static const std::map<std::string, T>& KeysToPersist() { return _keysToPersist; }

 private:
  static void Initialise() {
    focusListener_ = engine::Application::AddFocusListener(&OnFocusChanged);
    quitListener_ = engine::Application::AddQuitListener(&OnApplicationQuit);
    LoadFromSaved();
    _initialized = true;
  }

  static void LoadFromSaved() {
    const std::string& saveKey = DataBankSaveKey();
    if (!engine::Settings::HasKey(saveKey)) return;
    const std::string text = engine::Settings::GetString(saveKey);
    std::map<std::string, T> table;
    if (!Parse(text, table)) {
      engine::Settings::SetString(saveKey + ".corrupt", text);
      engine::Log::Warning(engine::FormatText(
          "The saved entry {0} is not a JSON object of values; starting from an empty table (the text was "
          "kept under {0}.corrupt)",
          saveKey));
      table.clear();
    }
    _keysToPersist = std::move(table);
  }

  static bool Read(const nlohmann::json& j, T& out) {
    if constexpr (std::is_same_v<T, int>) {
      if (j.is_number_unsigned()) {
        const auto v = j.get<uint64_t>();
        if (v > static_cast<uint64_t>(std::numeric_limits<int>::max())) return false;
        out = static_cast<int>(v);
        return true;
      }
      if (!j.is_number_integer()) return false;
      const auto v = j.get<int64_t>();
      if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
      out = static_cast<int>(v);
      return true;
    } else if constexpr (std::is_same_v<T, bool>) {
      if (!j.is_boolean()) return false;
      out = j.get<bool>();
      return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
      if (!j.is_string()) return false;
      out = j.get<std::string>();
      return true;
    } else {
      if (!j.is_number()) return false;
      out = j.get<T>();
      // A number beyond the type's range reads as an infinity, which could not be saved back.
      return std::isfinite(out);
    }
  }

  static void OnFocusChanged(bool hasFocus) {
    if (!hasFocus) Save();
  }

  static void OnApplicationQuit() {
    Save();
    _initialized = false;
    // The next registration initialises again; drop these so it does not listen twice.
    engine::Application::RemoveListener(focusListener_);
    engine::Application::RemoveListener(quitListener_);
  }

  static constexpr char kKeepTag = 0;
  static inline bool _initialized = false;
  static inline std::map<std::string, T> _keysToPersist;
  static inline int focusListener_ = 0;
  static inline int quitListener_ = 0;
};
