#include "console/performance/Performance_AudioText.h"

#include <algorithm>
#include <cmath>

#include "console/performance/PerformanceManager.h"
#include "console/performance/Performance_AudioMonitor.h"
#include "console/performance/Performance_IntString.h"
#include "console/performance/Performance_Limits.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

void Performance_AudioText::Init() {
  // Covers the range Update clamps to, so each level shown has its table entry.
  Performance_IntString::Init(-80, 0);
  m_performanceManager = PerformanceManager::FindFor(*this);
  m_audioMonitor = GetComponent<Performance_AudioMonitor>();
  UpdateParameters();
}

void Performance_AudioText::UpdateParameters() {
  if (const PerformanceManager* manager = m_performanceManager.Get())
    m_updateRate = Performance_Limits::UpdateRate(manager->AudioTextUpdateRate(), "AudioTextUpdateRate");
}

void Performance_AudioText::Update() {
  const Performance_AudioMonitor* monitor = m_audioMonitor.Get();
  if (!monitor || !monitor->SpectrumDataAvailable()) return;
  if (m_deltaTimeOffset > 1.0f / static_cast<float>(m_updateRate)) {
    m_deltaTimeOffset = 0;
    const float db = std::clamp(std::trunc(monitor->MaxDB()), -80.0f, 0.0f);
    if (engine::Text* t = m_DBText.Get()) t->SetText(Performance_IntString::ToStringNonAlloc(static_cast<int>(db)));
  } else {
    m_deltaTimeOffset += engine::Time::UnscaledDeltaTime();  // the overlay reads on while time stands
  }
}
