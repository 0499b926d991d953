#include "console/performance/Performance_AudioManager.h"

#include "console/performance/Performance_AudioGraph.h"
#include "console/performance/Performance_AudioMonitor.h"
#include "console/performance/Performance_AudioText.h"

Performance_ModuleManager::ModuleState Performance_AudioManager::ConfiguredState() const {
  const Performance_ModuleSettings* settings = Settings();
  return settings ? settings->ConfiguredState(Performance_ModuleType::AUDIO) : m_currentModuleState;
}

Performance_Graph* Performance_AudioManager::Graph() const { return m_audioGraph.Get(); }

void Performance_AudioManager::FindComponents() {
  m_audioGraph = GetComponent<Performance_AudioGraph>();
  m_audioMonitor = GetComponent<Performance_AudioMonitor>();
  m_audioText = GetComponent<Performance_AudioText>();
}

void Performance_AudioManager::PushParameters() {
  // Each component is checked on its own, so a missing one doesn't keep the others from getting
  // their parameters.
  if (Performance_AudioGraph* graph = m_audioGraph.Get()) graph->UpdateParameters();
  if (Performance_AudioMonitor* monitor = m_audioMonitor.Get()) monitor->UpdateParameters();
  if (Performance_AudioText* text = m_audioText.Get()) text->UpdateParameters();
}

void Performance_AudioManager::AfterSetPosition() {
  // The label is optional; without it there is nothing to align.
  if (engine::Text* text = m_audioDbText.Get()) text->alignment = engine::TextAnchor::UpperRight;
}

Performance_AudioGraph* Performance_AudioManager::AudioGraph() const { return m_audioGraph.Get(); }

Performance_AudioMonitor* Performance_AudioManager::AudioMonitor() const { return m_audioMonitor.Get(); }

Performance_AudioText* Performance_AudioManager::AudioText() const { return m_audioText.Get(); }
