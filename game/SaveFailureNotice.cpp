#include "game/SaveFailureNotice.h"

#include "engine/storage/Settings.h"
#include "engine/storage/SettingsStore.h"

void SaveFailureNotice::Update() {
  engine::GameObject* shown = notice.Get();
  if (shown == nullptr) return;
  const bool unsaved = engine::Settings::Store().HasUnsavedWrites();
  if (shown->activeSelf() != unsaved) shown->SetActive(unsaved);
}
