#pragma once

#include <string>

#include "data/DataBankSaver.h"
#include "engine/core/Log.h"
#include "engine/storage/Settings.h"

// Deletes every entry of the settings store and makes the erase stick: the data-bank savers forget
// the tables they would write back at the next focus loss or quit. Values the running game holds
// in memory are still there, so a warning asks for a restart.
inline void EraseAllSavedData() {
  engine::Settings::DeleteAll();
  DataBankSaver<int>::Forget();
  DataBankSaver<float>::Forget();
  DataBankSaver<double>::Forget();
  DataBankSaver<bool>::Forget();
  DataBankSaver<std::string>::Forget();
  engine::Settings::Save();
  engine::Log::Warning(
      "All saved data was erased. Restart the game so that the values it still holds are not saved again.");
}
