#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

class PerformanceManager;
class Performance_AudioMonitor;

// The output level as a whole number of dB (-80 to 0), refreshed a few times per second of game
// time while the monitor has a listener.
class Performance_AudioText : public engine::Component {
 public:
  engine::Ref<engine::Text> m_DBText;

  void Init();
  void UpdateParameters();
  int UpdateRate() const { return m_updateRate; }

  void Awake() override { Init(); }
  void Update() override;

 private:
  engine::Ref<PerformanceManager> m_performanceManager;
  engine::Ref<Performance_AudioMonitor> m_audioMonitor;
  int m_updateRate = 4;
  float m_deltaTimeOffset = 0;
};
