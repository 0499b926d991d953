#pragma once

#include <string>
#include <string_view>

namespace engine {

class SettingsStore;

// The process-wide persistent settings: the store the app opened at start-up (settings.db in the
// data folder). Keys are plain data. Reading an integer from a text entry, or a missing key, gives
// the default. Every write is durable when the call returns, or, when the file refuses it (a full
// disk), kept in memory and written with the next write or Save().
class Settings {
 public:
  static bool HasKey(std::string_view key);
  static int GetInt(std::string_view key, int defaultValue = 0);
  static void SetInt(std::string_view key, int value);
  static std::string GetString(std::string_view key, std::string_view defaultValue = "");
  static void SetString(std::string_view key, std::string_view value);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  static void Save();  // flush: checkpoint the write-ahead log

  // The store behind the calls. Until one is set, an in-memory store is used, so tests and tools
  // work without a data folder. The caller keeps ownership and calls Use(nullptr) before
  // destroying it; Use(nullptr) goes back to the in-memory store.
  static void Use(SettingsStore* store);
  static SettingsStore& Store();
};

}  // namespace engine
