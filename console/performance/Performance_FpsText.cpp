/*
 * Adds up frames and real time until an interval has passed, then refreshes the texts together and
 * starts the next interval. Rate and frame time come from those two totals, while the average and
 * the lows are read from the monitor. Init finds the manager before UpdateParameters, which needs
 * it to read the refresh rate.
 */
#include "console/performance/Performance_FpsText.h"

#include <cmath>

#include "console/performance/PerformanceManager.h"
#include "console/performance/Performance_FloatString.h"
#include "console/performance/Performance_FpsMonitor.h"
#include "console/performance/Performance_FrameClock.h"
#include "console/performance/Performance_IntString.h"
#include "console/performance/Performance_Limits.h"
#include "engine/core/GameObject.h"

void Performance_FpsText::Init() {
  // Rates from 0 to 2000 get ready-made strings; a higher one is formatted when it is shown.
  Performance_IntString::Init(0, 2000);
  Performance_FloatString::Init(0, 100);
  m_performanceManager = PerformanceManager::FindFor(*this);
  m_fpsMonitor = GetComponent<Performance_FpsMonitor>();
  UpdateParameters();
}

void Performance_FpsText::UpdateParameters() {
  // Without a manager the previous rate stays, 4 at the start.
  if (const PerformanceManager* manager = m_performanceManager.Get())
    m_updateRate = Performance_Limits::UpdateRate(manager->FpsTextUpdateRate(), "FpsTextUpdateRate");
}

void Performance_FpsText::SetFpsRelatedTextColor(engine::Text* text, float fps) const {
  const PerformanceManager* manager = m_performanceManager.Get();
  if (!text || !manager) return;
  // The colour follows the rounded rate, the same number the text shows: with a good threshold of
  // 60, a rate of 59.6 reads 60 and is coloured good.
  const long rounded = std::lround(fps);
  if (rounded >= manager->GoodFPSThreshold()) {
    text->color = manager->GoodFPSColor();
  } else if (rounded < manager->CautionFPSThreshold()) {
    text->color = manager->CriticalFPSColor();
  } else {
    text->color = manager->CautionFPSColor();
  }
}

void Performance_FpsText::Update() {
  m_deltaTime += Performance_FrameClock::UnscaledDeltaTime();
  m_frameCount += 1;
  // At a rate of 4 the total must exceed 0.25 s. Frames of 16 ms pass it on the 16th, at 0.256 s,
  // which gives 62.5 frames per second and 16 ms.
  if (!(m_deltaTime > 1.0f / static_cast<float>(m_updateRate))) return;
  m_fps = static_cast<float>(m_frameCount) / m_deltaTime;
  m_ms = m_deltaTime / static_cast<float>(m_frameCount) * 1000.0f;
  if (engine::Text* t = m_fpsText.Get()) {
    t->SetText(Performance_IntString::ToStringNonAlloc(static_cast<int>(std::lround(m_fps))));
    SetFpsRelatedTextColor(t, m_fps);
  }
  if (engine::Text* t = m_msText.Get()) {
    t->SetText(Performance_FloatString::ToStringNonAlloc(m_ms, m_msStringFormat));
    // The thresholds are frame rates, so the frame time is coloured by m_fps and not by its own
    // value.
    SetFpsRelatedTextColor(t, m_fps);
  }
  if (const Performance_FpsMonitor* monitor = m_fpsMonitor.Get()) {
    if (engine::Text* t = m_onePercentFpsText.Get()) {
      t->SetText(Performance_IntString::ToStringNonAlloc(monitor->OnePercentFPS()));
      SetFpsRelatedTextColor(t, monitor->OnePercentFPS());
    }
    if (engine::Text* t = m_zero1PercentFpsText.Get()) {
      t->SetText(Performance_IntString::ToStringNonAlloc(monitor->Zero1PercentFps()));
      SetFpsRelatedTextColor(t, monitor->Zero1PercentFps());
    }
    if (engine::Text* t = m_avgFpsText.Get()) {
      t->SetText(Performance_IntString::ToStringNonAlloc(monitor->AverageFPS()));
      SetFpsRelatedTextColor(t, monitor->AverageFPS());
    }
  }
  // Both totals restart together; clearing just one would skew the next interval's rate.
  m_frameCount = 0;
  m_deltaTime = 0;
}
