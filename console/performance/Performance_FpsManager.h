/*
 * Declares the module manager that ties the frame-rate graph, monitor and text to the shared
 * module logic through its overrides.
 */
#pragma once

#include <vector>

#include "console/performance/Performance_ModuleManager.h"

// Declaring the names is enough here; the source file includes the full types where it calls them.
class Performance_FpsGraph;
class Performance_FpsMonitor;
class Performance_FpsText;

// The frame-rate module's manager.
class Performance_FpsManager : public Performance_ModuleManager {
 public:
  // Authored: the texts hidden in BASIC (everything but the frame rate itself).
  std::vector<engine::Ref<engine::GameObject>> m_nonBasicTextGameObjects;

  Performance_FpsGraph* FpsGraph() const;
  Performance_FpsMonitor* FpsMonitor() const;
  Performance_FpsText* FpsText() const;

 protected:
  ModuleState ConfiguredState() const override;
  Performance_Graph* Graph() const override;
  void PushParameters() override;
  void ApplyBasic() override;
  void FindComponents() override;

 private:
  // Filled by FindComponents; until then the accessors above return null.
  engine::Ref<Performance_FpsGraph> m_fpsGraph;
  engine::Ref<Performance_FpsMonitor> m_fpsMonitor;
  engine::Ref<Performance_FpsText> m_fpsText;
};
