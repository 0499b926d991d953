/*
 * Supplies the memory module's state, graph and components to the hooks that the shared module
 * manager calls.
 */
#pragma once

#include "console/performance/Performance_ModuleManager.h"

// Declarations are enough here; Graph() is defined in the source file because converting to the
// base pointer needs the full class.
class Performance_RamGraph;
class Performance_RamText;

// The memory module's manager.
class Performance_RamManager : public Performance_ModuleManager {
 public:
  Performance_RamGraph* RamGraph() const;
  Performance_RamText* RamText() const;

 protected:
  ModuleState ConfiguredState() const override;
  Performance_Graph* Graph() const override;
  void PushParameters() override;
  void FindComponents() override;

 private:
  engine::Ref<Performance_RamGraph> m_ramGraph;
  engine::Ref<Performance_RamText> m_ramText;
};
