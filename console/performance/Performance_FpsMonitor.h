#pragma once

#include <cstdint>

#include "console/performance/Performance_FpsSamples.h"
#include "engine/core/Component.h"

// Measures every frame's rate from the real frame time and keeps the last 1024 samples.
class Performance_FpsMonitor : public engine::Component {
 public:
  int16_t CurrentFPS() const { return m_samples.CurrentFPS(); }
  int16_t AverageFPS() const { return m_samples.AverageFPS(); }
  int16_t OnePercentFPS() const { return m_samples.OnePercentFPS(); }
  int16_t Zero1PercentFps() const { return m_samples.Zero1PercentFps(); }

  void Init() { m_samples.Reset(); }
  void UpdateParameters() { m_samples.UpdateParameters(); }
  // One frame of the given real duration (the per-frame update feeds the frame clock's).
  void Sample(float unscaledDeltaTime) { m_samples.AddFrame(unscaledDeltaTime); }

  Performance_FpsSamples& Samples() { return m_samples; }
  const Performance_FpsSamples& Samples() const { return m_samples; }

  void Awake() override { Init(); }
  void Update() override;

 private:
  Performance_FpsSamples m_samples;
};
