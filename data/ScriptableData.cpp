/*
 * Queues each asset for seeding as it is constructed, and LoadPending seeds the queue in batches.
 * The queue holds weak refs, so an asset destroyed before its turn is skipped, while loaded_ keeps
 * one loaded early from seeding twice.
 */
#include "data/ScriptableData.h"

#include <vector>

#include "data/DataAssetLoader.h"
#include "engine/core/Ref.h"

namespace {
std::vector<engine::Ref<ScriptableData<>>>& Pending() {
  static std::vector<engine::Ref<ScriptableData<>>> pending;
  return pending;
}
}  // namespace

ScriptableData<>::ScriptableData() {
  Pending().emplace_back(this);
  DataAssetLoader::Install();
}

// loaded_ is not copied, so a copy of a loaded asset starts unloaded and seeds on its own.
ScriptableData<>::ScriptableData(const ScriptableData& other)
    : ReferenceBase(other),
      SaveRuntimeEditorChanges(other.SaveRuntimeEditorChanges),
      AllowChangesInDrawer(other.AllowChangesInDrawer) {
  Pending().emplace_back(this);
  DataAssetLoader::Install();
}

ScriptableData<>::~ScriptableData() = default;

void ScriptableData<>::Load() {
  if (loaded_) return;
  loaded_ = true;
  OnLoad();
}

void ScriptableData<>::Unload() {
  if (!loaded_) return;
  loaded_ = false;
  // Back in the queue, so the next LoadPending seeds it without an explicit Load.
  Pending().emplace_back(this);
}

void ScriptableData<>::LoadPending() {
  // Take the list first: seeding may create assets, which join the next round.
  std::vector<engine::Ref<ScriptableData<>>> batch;
  batch.swap(Pending());
  for (const auto& ref : batch) {
    if (ScriptableData<>* asset = ref.Get()) asset->Load();
  }
}
