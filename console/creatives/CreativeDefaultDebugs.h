#pragma once

#include "console/core/Debuggable.h"

// The general items of the creative tools: stop time, erase the saved data, restart from the first
// scene. Static: the panel lists them without a target.
class CreativeDefaultDebugs {
 public:
  // Stopping sets the engine's time scale to 0; starting again sets it to 1, whatever it was before.
  static bool GetTimeStop() { return timeStopped; }
  static void SetTimeStop(bool stopped);

  // Erases every entry of the settings store and starts the game afresh (see EraseAllSavedData);
  // the console asks before it runs.
  static void ResetAllSavedData();
  // Loads build index 0 at the end of the frame, replacing the loaded scene.
  static void ReloadFirstScene();

  static inline bool timeStopped = false;
};

DEBUGGABLE_TYPE(CreativeDefaultDebugs, DEBUGGABLE_PROPERTY(TimeStop, "General"),
                DEBUGGABLE_ACTION_CONFIRMED(ResetAllSavedData, "Tap again to erase all", "General"),
                DEBUGGABLE_ACTION(ReloadFirstScene, "General"))
