#pragma once

#include "console/performance/PerformanceManager.h"

// A module that can be placed in a screen corner.
class IMovable {
 public:
  virtual void SetPosition(PerformanceManager::ModulePosition newModulePosition) = 0;

 protected:
  ~IMovable() = default;
};

// A module with a display state.
class IModifiableState {
 public:
  virtual void SetState(PerformanceManager::ModuleState newState, bool silentUpdate) = 0;

 protected:
  ~IModifiableState() = default;
};
