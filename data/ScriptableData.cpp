#include "data/ScriptableData.h"

#include <vector>

#include "data/DataAssetLoader.h"
#include "engine/core/Ref.h"

namespace {
std::vector<engine::Ref<ScriptableData<>>>& Pending() {
  static std::vector<engine::Ref<ScriptableData<>>> pending;
  return pending;
}
// Every asset made, in creation order (the dead ones are skipped and dropped as they are met).
std::vector<engine::Ref<ScriptableData<>>>& All() {
  static std::vector<engine::Ref<ScriptableData<>>> all;
  return all;
}
}  // namespace

ScriptableData<>::ScriptableData() {
  Pending().emplace_back(this);
  All().emplace_back(this);
  DataAssetLoader::Install();
}

ScriptableData<>::ScriptableData(const ScriptableData& other)
    : ReferenceBase(other),
      SaveRuntimeEditorChanges(other.SaveRuntimeEditorChanges),
      AllowChangesInDrawer(other.AllowChangesInDrawer) {
  Pending().emplace_back(this);
  All().emplace_back(this);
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

void ScriptableData<>::ReseedAll() {
  std::erase_if(All(), [](const engine::Ref<ScriptableData<>>& ref) { return !ref; });
  // A copy: a change handler may make assets.
  const std::vector<engine::Ref<ScriptableData<>>> all = All();
  for (const auto& ref : all) {
    if (ScriptableData<>* asset = ref.Get(); asset && asset->loaded_) asset->Reseed();
  }
}

void ScriptableData<>::LoadPending() {
  // Take the list first: seeding may create assets, which join the next round.
  std::vector<engine::Ref<ScriptableData<>>> batch;
  batch.swap(Pending());
  for (const auto& ref : batch) {
    if (ScriptableData<>* asset = ref.Get()) asset->Load();
  }
}
