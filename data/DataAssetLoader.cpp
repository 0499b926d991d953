/*
 * Runs the loading of pending data assets before Awake, with a process-wide flag that keeps the
 * listener from being added twice.
 */
#include "data/DataAssetLoader.h"

#include "data/ScriptableData.h"
#include "engine/core/SceneManager.h"

namespace {
bool g_installed = false;
}

void DataAssetLoader::Install() {
  if (g_installed) return;
  g_installed = true;
  engine::SceneManager::AddBeforeAwakeListener([](int) { LoadPendingAssets(); });
}

void DataAssetLoader::Reinstall() {
  // Without this reset Install would return early.
  g_installed = false;
  Install();
}

void DataAssetLoader::LoadPendingAssets() { ScriptableData<>::LoadPending(); }
