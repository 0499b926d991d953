/*
 * Loads the resources' data assets and indexes them by name.
 */
#include "data/DataBankProxy.h"

#include "data/ScriptableData.h"
#include "engine/core/Resources.h"

void DataBankProxy::Awake() {
  _dataBankLinks.clear();
  for (ScriptableData<>* asset : engine::Resources::LoadAll<ScriptableData<>>("")) {
    asset->Load();
    // Of two assets sharing a name, the later one stays.
    _dataBankLinks[asset->name] = engine::Ref<ReferenceBase>(asset);
  }
}
