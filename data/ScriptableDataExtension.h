#pragma once

#include "data/DataBankSaver.h"
#include "data/ScriptableData.h"

class ScriptableDataExtension {
 public:
  // Persists the asset's key through the saver of its value type.
  template <class T>
  static void RegisterForPersistence(const ScriptableData<T>& data) {
    DataBankSaver<T>::RegisterKeyForPersistence(data.KeyName());
  }
};
