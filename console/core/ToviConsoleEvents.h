#pragma once

#include "console/core/ConsoleEvent.h"

// The console's process-wide visibility events, reachable from game code without linking the
// console (ToviConsole derives from this, so ToviConsole::OnModuleVisibilityChanged is the same).
struct ToviConsoleEvents {
  // Every open and close of the console, with the new state.
  static constinit inline ConsoleEvent<bool> OnConsoleVisibilityChanged;
  // Open and close, only while no module is pinned on screen. The ads gate listens to it.
  static constinit inline ConsoleEvent<bool> OnModuleVisibilityChanged;
};
