#include "console/performance/Performance_FpsManager.h"

#include "console/performance/Performance_ExtensionMethods.h"
#include "console/performance/Performance_FpsGraph.h"
#include "console/performance/Performance_FpsMonitor.h"
#include "console/performance/Performance_FpsText.h"

Performance_ModuleManager::ModuleState Performance_FpsManager::ConfiguredState() const {
  const Performance_ModuleSettings* settings = Settings();
  return settings ? settings->ConfiguredState(Performance_ModuleType::FPS) : m_currentModuleState;
}

Performance_Graph* Performance_FpsManager::Graph() const { return m_fpsGraph.Get(); }

void Performance_FpsManager::FindComponents() {
  m_fpsGraph = GetComponent<Performance_FpsGraph>();
  m_fpsMonitor = GetComponent<Performance_FpsMonitor>();
  m_fpsText = GetComponent<Performance_FpsText>();
}

void Performance_FpsManager::PushParameters() {
  // Each reference is tested on its own, so a missing component does not stop the others from
  // being refreshed.
  if (Performance_FpsGraph* graph = m_fpsGraph.Get()) graph->UpdateParameters();
  if (Performance_FpsMonitor* monitor = m_fpsMonitor.Get()) monitor->UpdateParameters();
  if (Performance_FpsText* text = m_fpsText.Get()) text->UpdateParameters();
}

void Performance_FpsManager::ApplyBasic() {
  Performance_ExtensionMethods::SetAllActive(m_nonBasicTextGameObjects, false);
  ShowBackground(2);
}

Performance_FpsGraph* Performance_FpsManager::FpsGraph() const { return m_fpsGraph.Get(); }

Performance_FpsMonitor* Performance_FpsManager::FpsMonitor() const { return m_fpsMonitor.Get(); }

Performance_FpsText* Performance_FpsManager::FpsText() const { return m_fpsText.Get(); }
