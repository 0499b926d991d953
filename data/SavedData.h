#pragma once

#include <string>

#include "data/DataBankSaver.h"
#include "data/ScriptableData.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/storage/Settings.h"

// Deletes every entry of the settings store and starts the game afresh, as on a new install:
// every data asset's authored value goes back into the store first (the upgrade records, their
// cards and the wave follow the change events), the data-bank savers forget the tables they would
// write back at the next focus loss or quit, and the loaded scene is reloaded at the end of the
// frame so the game flow seeds its first-launch values again.
inline void EraseAllSavedData() {
  // Reseeding writes through the persistence bindings; the erase that follows removes it again.
  ScriptableData<>::ReseedAll();
  engine::Settings::DeleteAll();
  DataBankSaver<int>::Forget();
  DataBankSaver<float>::Forget();
  DataBankSaver<double>::Forget();
  DataBankSaver<bool>::Forget();
  DataBankSaver<std::string>::Forget();
  engine::Settings::Save();
  const int scene = engine::SceneManager::ActiveSceneIndex();
  if (scene >= 0) engine::SceneManager::LoadScene(scene);
  engine::Log::Warning("All saved data was erased; the game starts afresh.");
}
