/*
 * Turns each frame's real duration into one bar of a scrolling history and scales that history to
 * a moving peak before uploading it. The first update runs the base set-up, which calls
 * CreateShaders and then CreatePoints, so the history and the shader's value array have the same
 * length before UpdateGraph writes one from the other. Bars, average and thresholds are divided by
 * the same peak, so they share one vertical scale.
 */
#include "console/performance/Performance_FpsGraph.h"

#include <algorithm>
#include <cmath>

#include "console/performance/PerformanceManager.h"
#include "console/performance/Performance_FpsMonitor.h"
#include "console/performance/Performance_FrameClock.h"
#include "engine/core/GameObject.h"

void Performance_FpsGraph::CreateShaders() {
  m_fpsMonitor = GetComponent<Performance_FpsMonitor>();
  AddShader(m_imageGraph.Get());
}

int Performance_FpsGraph::ResolutionSetting() const {
  const PerformanceManager* manager = Manager();
  return manager ? manager->FpsGraphResolution() : m_resolution;
}

void Performance_FpsGraph::Update() { UpdateGraph(); }

void Performance_FpsGraph::UpdateGraph() {
  if (!m_isInitialized) Init();
  Performance_GraphShader* shader = ShaderGraph();
  if (!shader || m_fpsArray.empty()) return;
  const float dt = Performance_FrameClock::UnscaledDeltaTime();
  // A frame with no time has no rate; the graph waits for the next one.
  if (!(dt > 0)) return;
  // Truncated, not rounded: 0.0167 s is a rate of 59.88 and becomes 59. The cap keeps the
  // conversion in range for very short frames.
  const int v = static_cast<int>(std::min(1.0 / static_cast<double>(dt), 32767.0));

  // Shifting left drops the oldest value and leaves the newest last, the end UpdatePoints keeps
  // when the material holds fewer values.
  std::copy(m_fpsArray.begin() + 1, m_fpsArray.end(), m_fpsArray.begin());
  m_fpsArray.back() = v;
  const int w = std::max(0, *std::max_element(m_fpsArray.begin(), m_fpsArray.end()));

  if (m_highestFps >= 1 && m_highestFps > w) {
    m_highestFps -= 1;
  } else {
    m_highestFps = w;
  }
  // Rates below 1 truncate to 0, so the whole history can be zero; the floor of 1 keeps the
  // divisions below valid.
  m_highestFps = std::max(m_highestFps, 1);

  const float scale = static_cast<float>(m_highestFps);
  for (size_t i = 0; i < m_fpsArray.size(); ++i)
    shader->ShaderArrayValues[i] = static_cast<float>(m_fpsArray[i]) / scale;
  shader->UpdatePoints();

  const PerformanceManager* manager = Manager();
  const Performance_FpsMonitor* monitor = m_fpsMonitor.Get();
  shader->Average = monitor ? static_cast<float>(monitor->AverageFPS()) / scale : 0.0f;
  shader->UpdateAverage();
  if (manager) {
    shader->GoodThreshold = static_cast<float>(manager->GoodFPSThreshold()) / scale;
    shader->CautionThreshold = static_cast<float>(manager->CautionFPSThreshold()) / scale;
  }
  shader->UpdateThresholds();
}

void Performance_FpsGraph::CreatePoints() {
  Performance_GraphShader* shader = ShaderGraph();
  if (!shader) return;
  if (shader->ShaderArrayValues.empty() || static_cast<int>(m_fpsArray.size()) != m_resolution) {
    m_fpsArray.assign(static_cast<size_t>(m_resolution), 0);
    shader->ShaderArrayValues.assign(static_cast<size_t>(m_resolution), 0.0f);
  }
  // At an unchanged resolution only the shader's copy is cleared; m_fpsArray keeps its history and
  // the next UpdateGraph fills the copy again.
  std::fill(shader->ShaderArrayValues.begin(), shader->ShaderArrayValues.end(), 0.0f);
  if (const PerformanceManager* manager = Manager()) {
    shader->GoodColor = manager->GoodFPSColor();
    shader->CautionColor = manager->CautionFPSColor();
    shader->CriticalColor = manager->CriticalFPSColor();
  }
  shader->UpdateColors();
  shader->UpdateArray();
}
