#pragma once

#include "console/performance/Performance_ModuleSettings.h"

// A module that can be placed in a screen corner.
class IMovable {
 public:
  virtual void SetPosition(Performance_ModulePosition newModulePosition) = 0;

 protected:
  ~IMovable() = default;
};

// A module with a display state.
class IModifiableState {
 public:
  virtual void SetState(Performance_ModuleState newState, bool silentUpdate) = 0;

 protected:
  ~IModifiableState() = default;
};
