#include "console/performance/Performance_RamManager.h"

#include "console/performance/Performance_RamGraph.h"
#include "console/performance/Performance_RamText.h"

Performance_ModuleManager::ModuleState Performance_RamManager::ConfiguredState() const {
  const Performance_ModuleSettings* settings = Settings();
  return settings ? settings->ConfiguredState(Performance_ModuleType::RAM) : m_currentModuleState;
}

Performance_Graph* Performance_RamManager::Graph() const { return m_ramGraph.Get(); }

void Performance_RamManager::FindComponents() {
  m_ramGraph = GetComponent<Performance_RamGraph>();
  m_ramText = GetComponent<Performance_RamText>();
}

void Performance_RamManager::PushParameters() {
  if (Performance_RamGraph* graph = m_ramGraph.Get()) graph->UpdateParameters();
  if (Performance_RamText* text = m_ramText.Get()) text->UpdateParameters();
}

Performance_RamGraph* Performance_RamManager::RamGraph() const { return m_ramGraph.Get(); }

Performance_RamText* Performance_RamManager::RamText() const { return m_ramText.Get(); }
