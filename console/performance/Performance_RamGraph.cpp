/*
 * Keeps a history of three memory figures and draws it as three curves of equal length.
 * CreatePoints sizes the histories and shader arrays together; each frame UpdateGraph reads the
 * monitor and Push scrolls the histories, rescales them and hands them to the shaders. The
 * histories hold unscaled values, because the scale can change with every sample.
 */
#include "console/performance/Performance_RamGraph.h"

#include <algorithm>

#include "console/performance/PerformanceManager.h"
#include "console/performance/Performance_RamMonitor.h"
#include "engine/core/GameObject.h"

// The order of the AddShader calls fixes the indices behind the ShaderGraph accessors: 0
// allocated, 1 reserved, 2 mono.
void Performance_RamGraph::CreateShaders() {
  m_ramMonitor = GetComponent<Performance_RamMonitor>();
  AddShader(m_imageAllocated.Get());
  AddShader(m_imageReserved.Get());
  AddShader(m_imageMono.Get());
}

int Performance_RamGraph::ResolutionSetting() const {
  const PerformanceManager* manager = Manager();
  return manager ? manager->RamGraphResolution() : m_resolution;
}

void Performance_RamGraph::UpdateGraph() {
  if (!m_isInitialized) Init();
  const Performance_RamMonitor* monitor = m_ramMonitor.Get();
  if (!monitor) return;
  Push(monitor->AllocatedRam(), monitor->ReservedRam(), monitor->MonoRam());
}

void Performance_RamGraph::Push(float allocated, float reserved, float mono) {
  Performance_GraphShader* a = ShaderGraphAllocated();
  Performance_GraphShader* r = ShaderGraphReserved();
  Performance_GraphShader* m = ShaderGraphMono();
  // The history is empty until CreatePoints has run; past this check n is at least 1, so n - 1
  // below is a valid index.
  if (!a || !r || !m || m_reservedArray.empty()) return;
  m_highestMemory = 0;
  const size_t n = m_reservedArray.size();
  // Shifts every curve one place left, dropping the oldest sample, and finds the highest remaining
  // reserved value in the same pass. With reserved values 100, 200, 150 and a push of 120, the
  // history becomes 200, 150, 120, the maximum 200, and the newest point 120 / 200 = 0.6.
  for (size_t i = 0; i + 1 < n; ++i) {
    m_allocatedArray[i] = m_allocatedArray[i + 1];
    m_reservedArray[i] = m_reservedArray[i + 1];
    m_monoArray[i] = m_monoArray[i + 1];
    m_highestMemory = std::max(m_highestMemory, m_reservedArray[i]);
  }
  m_allocatedArray[n - 1] = allocated;
  m_reservedArray[n - 1] = reserved;
  m_monoArray[n - 1] = mono;
  m_highestMemory = std::max(m_highestMemory, reserved);
  // Nothing reserved on screen yet: every curve sits at 0 rather than at an infinite height.
  const float scale = m_highestMemory > 0 ? 1.0f / m_highestMemory : 0.0f;
  for (size_t i = 0; i < n; ++i) {
    a->ShaderArrayValues[i] = m_allocatedArray[i] * scale;
    r->ShaderArrayValues[i] = m_reservedArray[i] * scale;
    m->ShaderArrayValues[i] = m_monoArray[i] * scale;
  }
  a->UpdatePoints();
  r->UpdatePoints();
  m->UpdatePoints();
}

void Performance_RamGraph::CreatePoints() {
  Performance_GraphShader* shaders[3] = {ShaderGraphAllocated(), ShaderGraphReserved(), ShaderGraphMono()};
  if (!shaders[0] || !shaders[1] || !shaders[2]) return;
  const size_t n = static_cast<size_t>(m_resolution);
  // The histories are cleared only when the point count changes. Otherwise they survive a settings
  // update, and the next Push redraws the curves from them although the shader values are zeroed
  // below.
  if (shaders[0]->ShaderArrayValues.empty() || shaders[0]->ShaderArrayValues.size() != n) {
    m_allocatedArray.assign(n, 0.0f);
    m_reservedArray.assign(n, 0.0f);
    m_monoArray.assign(n, 0.0f);
    for (Performance_GraphShader* s : shaders) s->ShaderArrayValues.assign(n, 0.0f);
  }
  const PerformanceManager* manager = Manager();
  const engine::Color colors[3] = {manager ? manager->AllocatedRamColor() : engine::Color::White(),
                                   manager ? manager->ReservedRamColor() : engine::Color::White(),
                                   manager ? manager->MonoRamColor() : engine::Color::White()};
  for (int i = 0; i < 3; ++i) {
    Performance_GraphShader* s = shaders[i];
    std::fill(s->ShaderArrayValues.begin(), s->ShaderArrayValues.end(), 0.0f);
    // One colour for all three levels, with both thresholds at 0, keeps a curve in its own colour
    // at any height.
    s->GoodColor = s->CautionColor = s->CriticalColor = colors[i];
    s->UpdateColors();
    s->GoodThreshold = s->CautionThreshold = 0;
    s->UpdateThresholds();
    s->UpdateArray();
    s->Average = 0;
    s->UpdateAverage();
  }
}
