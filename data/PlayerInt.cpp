/*
 * Reads a settings integer once at construction and from then on writes each Set through to the
 * store.
 */
#include "data/PlayerInt.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/storage/Settings.h"
#include "engine/storage/SettingsStore.h"

PlayerInt::PlayerInt(std::string k, int defaultValue) : key(std::move(k)) {
  engine::SettingsStore& store = engine::Settings::Store();
  // ReadInt writes through the pointer, so the Int case has nothing left to assign.
  switch (store.ReadInt(key, &value)) {
    case engine::SettingsStore::IntEntry::Int:
      break;
    case engine::SettingsStore::IntEntry::Missing:
      value = defaultValue;
      break;
    case engine::SettingsStore::IntEntry::NotAnInt:
      // The first change would overwrite the entry: keep what it held for whoever looks into it.
      value = defaultValue;
      // Copied before any Set can run, since SetInt writes under the same key; an entry "coins" is
      // kept as "coins.corrupt".
      store.CopyEntry(key, key + ".corrupt");
      engine::Log::Warning(engine::FormatText(
          "The saved entry {0} is not an integer; kept it under {0}.corrupt and went on with {1}", key, defaultValue));
      break;
  }
}

void PlayerInt::Set(int v) {
  value = v;
  engine::Settings::SetInt(key, v);
}
