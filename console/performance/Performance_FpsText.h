#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

class PerformanceManager;
class Performance_FpsMonitor;

// The frame-rate texts: interval rate, frame time, average and the two lows, coloured by the
// good and caution thresholds, refreshed a few times per second of real time.
class Performance_FpsText : public engine::Component {
 public:
  static constexpr std::string_view m_msStringFormat = "0.0";

  engine::Ref<engine::Text> m_fpsText;
  engine::Ref<engine::Text> m_msText;
  engine::Ref<engine::Text> m_avgFpsText;
  engine::Ref<engine::Text> m_onePercentFpsText;
  engine::Ref<engine::Text> m_zero1PercentFpsText;

  void Init();
  void UpdateParameters();
  void SetFpsRelatedTextColor(engine::Text* text, float fps) const;

  int UpdateRate() const { return m_updateRate; }

  void Awake() override { Init(); }
  void Update() override;

 private:
  engine::Ref<PerformanceManager> m_performanceManager;
  engine::Ref<Performance_FpsMonitor> m_fpsMonitor;
  int m_updateRate = 4;
  int m_frameCount = 0;
  float m_deltaTime = 0;
  float m_fps = 0;
  float m_ms = 0;
};
