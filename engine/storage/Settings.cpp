/*
 * Forwards each settings call to a store chosen at that moment: the one last passed to Use, or the
 * in-memory one while that is null. Switching stores copies no entries between them.
 */
#include "engine/storage/Settings.h"

#include <memory>

#include "engine/storage/SettingsStore.h"

namespace engine {

namespace {

SettingsStore* current = nullptr;

SettingsStore& MemoryStore() {
  // Opened at the first call that needs it and then kept, so its entries are still there after a
  // switch to another store and back.
  static std::unique_ptr<SettingsStore> memory = SettingsStore::OpenInMemory();
  return *memory;
}

}  // namespace

void Settings::Use(SettingsStore* store) { current = store; }

SettingsStore& Settings::Store() { return current != nullptr ? *current : MemoryStore(); }

bool Settings::HasKey(std::string_view key) { return Store().HasKey(key); }

int Settings::GetInt(std::string_view key, int defaultValue) { return Store().GetInt(key, defaultValue); }

// The store's success result is dropped, so the caller is not told of a failed write.
void Settings::SetInt(std::string_view key, int value) { Store().SetInt(key, value); }

std::string Settings::GetString(std::string_view key, std::string_view defaultValue) {
  return Store().GetString(key, defaultValue);
}

void Settings::SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }

void Settings::DeleteKey(std::string_view key) { Store().DeleteKey(key); }

void Settings::DeleteAll() { Store().DeleteAll(); }

void Settings::Save() { Store().Flush(); }

}  // namespace engine
