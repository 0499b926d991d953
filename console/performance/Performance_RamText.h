#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

class PerformanceManager;
class Performance_RamMonitor;

// The three memory texts, whole MiB, refreshed a few times per second of real time.
class Performance_RamText : public engine::Component {
 public:
  engine::Ref<engine::Text> m_allocatedSystemMemorySizeText;
  engine::Ref<engine::Text> m_reservedSystemMemorySizeText;
  engine::Ref<engine::Text> m_monoSystemMemorySizeText;

  void Init();
  void UpdateParameters();
  float UpdateRate() const { return m_updateRate; }

  void Awake() override { Init(); }
  void Update() override;

 private:
  engine::Ref<PerformanceManager> m_performanceManager;
  engine::Ref<Performance_RamMonitor> m_ramMonitor;
  float m_updateRate = 4;
  float m_deltaTime = 0;
};
