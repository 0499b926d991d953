/*
 * Carries out the general panel items; the stop flag is remembered here, so a time scale changed
 * elsewhere does not show in it.
 */
#include "console/creatives/CreativeDefaultDebugs.h"

#include "data/SavedData.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

void CreativeDefaultDebugs::SetTimeStop(bool stopped) {
  engine::Time::SetTimeScale(stopped ? 0.0f : 1.0f);
  timeStopped = stopped;
}

void CreativeDefaultDebugs::ResetAllSavedData() { EraseAllSavedData(); }

void CreativeDefaultDebugs::ReloadFirstScene() { engine::SceneManager::LoadScene(0); }
