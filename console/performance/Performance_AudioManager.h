/*
 * Declares the audio variant of the module manager, whose protected overrides supply the state,
 * graph and components, while public accessors hand out the three parts.
 */
#pragma once

#include "console/performance/Performance_ModuleManager.h"
#include "engine/ui/Text.h"

// Forward declarations are enough here, as the class only holds Refs and returns pointers.
class Performance_AudioGraph;
class Performance_AudioMonitor;
class Performance_AudioText;

// The audio module's manager.
class Performance_AudioManager : public Performance_ModuleManager {
 public:
  engine::Ref<engine::Text> m_audioDbText;

  Performance_AudioGraph* AudioGraph() const;
  Performance_AudioMonitor* AudioMonitor() const;
  Performance_AudioText* AudioText() const;

 protected:
  ModuleState ConfiguredState() const override;
  Performance_Graph* Graph() const override;
  void PushParameters() override;
  void AfterSetPosition() override;
  void FindComponents() override;

 private:
  engine::Ref<Performance_AudioGraph> m_audioGraph;
  engine::Ref<Performance_AudioMonitor> m_audioMonitor;
  engine::Ref<Performance_AudioText> m_audioText;
};
