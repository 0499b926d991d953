/*
 * Turns the audio monitor's spectrum and its held peaks into column heights and passes them to two
 * shaders. Each Update sets the graph up if needed and, once a listener is known, goes on to
 * UpdateGraph, which fills one member array per shader, copies it across and has the shader take
 * the new points. CreatePoints gives both member arrays and both shader arrays the same length,
 * and the unchecked copies in UpdateGraph depend on that.
 */
#include "console/performance/Performance_AudioGraph.h"

#include <algorithm>

#include "console/performance/PerformanceManager.h"
#include "console/performance/Performance_AudioMonitor.h"
#include "engine/core/GameObject.h"

void Performance_AudioGraph::OnEnable() { m_audioMonitor = GetComponent<Performance_AudioMonitor>(); }

void Performance_AudioGraph::CreateShaders() {
  m_audioMonitor = GetComponent<Performance_AudioMonitor>();
  // The order matters: ShaderGraph() reads slot 0 and ShaderGraphHighestValues() slot 1.
  AddShader(m_imageGraph.Get());
  AddShader(m_imageGraphHighestValues.Get());
}

int Performance_AudioGraph::ResolutionSetting() const {
  const PerformanceManager* manager = Manager();
  return manager ? manager->AudioGraphResolution() : m_resolution;
}

void Performance_AudioGraph::Update() {
  // The set-up gives the images their graph materials even while no listener is known, so an
  // idle graph shows an empty plot rather than a plain image.
  if (!m_isInitialized) Init();
  const Performance_AudioMonitor* monitor = m_audioMonitor.Get();
  if (monitor && monitor->SpectrumDataAvailable()) UpdateGraph();
}

void Performance_AudioGraph::Fill(const std::vector<float>& spectrum, std::vector<float>& columns) {
  const size_t resolution = columns.size();
  if (resolution == 0) return;
  // Whole division drops the remainder: 512 bins over 40 columns give 12 bins each, so bins 480 to
  // 511 are not drawn.
  const size_t count = spectrum.size() / resolution;
  for (size_t i = 0; i < resolution; ++i) {
    // With fewer bins than columns a column covers no bin: it reads silence, not 0 / 0.
    float mean = 0;
    if (count > 0) {
      float sum = 0;
      for (size_t b = i * count; b < i * count + count; ++b) sum += spectrum[b];
      mean = sum / static_cast<float>(count);
    }
    // A mean of 0.01 is -40 dB and gives 0.75; a mean of 0 is held at -160 dB and gives 0.
    const float v = Performance_AudioMonitor::dBNormalized(Performance_AudioMonitor::lin2dB(mean));
    // Runs at i = 2, 5, 8 and so on, when the two columns before are already filled. Heights 0.3,
    // 0.6 and 0.9 become -1, 0.6 and 0.6. With 40 columns the last one completes no group and
    // keeps its own height.
    if (i >= 2 && (i + 1) % 3 == 0) {
      const float a = (v + columns[i - 1] + columns[i - 2]) / 3.0f;
      columns[i] = a;
      columns[i - 1] = a;
      columns[i - 2] = -1;
    } else {
      columns[i] = v;
    }
  }
}

void Performance_AudioGraph::UpdateGraph() {
  // UpdateGraph is public, so it can't count on Update having done the set-up.
  if (!m_isInitialized) Init();
  const Performance_AudioMonitor* monitor = m_audioMonitor.Get();
  Performance_GraphShader* spectrum = ShaderGraph();
  Performance_GraphShader* highest = ShaderGraphHighestValues();
  if (!monitor || !spectrum || !highest || m_graphArray.empty()) return;
  Fill(monitor->Spectrum(), m_graphArray);
  std::copy(m_graphArray.begin(), m_graphArray.end(), spectrum->ShaderArrayValues.begin());
  spectrum->UpdatePoints();
  Fill(monitor->SpectrumHighestValues(), m_graphArrayHighestValue);
  std::copy(m_graphArrayHighestValue.begin(), m_graphArrayHighestValue.end(), highest->ShaderArrayValues.begin());
  highest->UpdatePoints();
}

void Performance_AudioGraph::CreatePoints() {
  Performance_GraphShader* shaders[2] = {ShaderGraph(), ShaderGraphHighestValues()};
  if (!shaders[0] || !shaders[1]) return;
  const size_t n = static_cast<size_t>(m_resolution);
  // The first shader's length stands for all four arrays, since they are resized together here.
  if (shaders[0]->ShaderArrayValues.empty() || shaders[0]->ShaderArrayValues.size() != n) {
    m_graphArray.assign(n, 0.0f);
    m_graphArrayHighestValue.assign(n, 0.0f);
    for (Performance_GraphShader* s : shaders) s->ShaderArrayValues.assign(n, 0.0f);
  }
  const PerformanceManager* manager = Manager();
  const engine::Color color = manager ? manager->AudioGraphColor() : engine::Color::White();
  for (Performance_GraphShader* s : shaders) {
    std::fill(s->ShaderArrayValues.begin(), s->ShaderArrayValues.end(), 0.0f);
    s->GoodColor = s->CautionColor = s->CriticalColor = color;
    s->UpdateColors();
    s->GoodThreshold = s->CautionThreshold = 0;
    s->UpdateThresholds();
    s->UpdateArray();
    s->Average = 0;
    s->UpdateAverage();
  }
}
