#pragma once

#include "engine/core/Types.h"

namespace engine {
class Component;
}

// The display state, corner and kind of one module of the performance overlay (PerformanceManager
// names them ModuleState, ModulePosition and ModuleType).
enum class Performance_ModuleState { FULL = 0, TEXT = 1, BASIC = 2, BACKGROUND = 3, OFF = 4 };
enum class Performance_ModulePosition { TOP_RIGHT = 0, TOP_LEFT = 1, BOTTOM_RIGHT = 2, BOTTOM_LEFT = 3, FREE = 4 };
enum class Performance_ModuleType { FPS = 0, RAM = 1, AUDIO = 2, ADVANCED = 3 };

// What a module manager reads of the overlay's settings. The performance manager drives its three
// module managers and they read it back; this view is all they know of it, so the two do not
// depend on each other.
class Performance_ModuleSettings {
 public:
  virtual Performance_ModuleState ConfiguredState(Performance_ModuleType module) const = 0;
  virtual bool Background() const = 0;
  virtual engine::Color BackgroundColor() const = 0;
  virtual bool IsInitialized() const = 0;
  virtual bool IsActive() const = 0;

  // The settings of the overlay `component` belongs to, or null.
  static Performance_ModuleSettings* FindFor(const engine::Component& component);

 protected:
  ~Performance_ModuleSettings() = default;
};
