/*
 * Shows the monitor's three memory figures as whole numbers at a limited rate. Init prepares the
 * number texts, finds the manager and monitor, and then reads the settings; Update adds up
 * unscaled frame time and rewrites the texts when the interval has passed.
 */
#include "console/performance/Performance_RamText.h"

#include <cmath>
#include <limits>

#include "console/performance/PerformanceManager.h"
#include "console/performance/Performance_FrameClock.h"
#include "console/performance/Performance_IntString.h"
#include "console/performance/Performance_Limits.h"
#include "console/performance/Performance_RamMonitor.h"
#include "engine/core/GameObject.h"

namespace {
// The negated comparison also sends NaN to the upper edge, which the cast below could not convert.
int WholeMiB(float mib) {
  // Truncated towards zero; anything beyond int stays at the edge.
  if (!(mib < static_cast<float>(std::numeric_limits<int>::max()))) return std::numeric_limits<int>::max();
  return static_cast<int>(mib);
}
}  // namespace

void Performance_RamText::Init() {
  // Figures up to 16386 MiB come from the table; larger ones are formatted on demand.
  Performance_IntString::Init(0, 16386);
  m_performanceManager = PerformanceManager::FindFor(*this);
  m_ramMonitor = GetComponent<Performance_RamMonitor>();
  // Has to follow the manager lookup, since it returns early without a manager and leaves the
  // default rate.
  UpdateParameters();
}

void Performance_RamText::UpdateParameters() {
  const PerformanceManager* manager = m_performanceManager.Get();
  if (!manager) return;
  if (engine::Text* t = m_allocatedSystemMemorySizeText.Get()) t->color = manager->AllocatedRamColor();
  if (engine::Text* t = m_reservedSystemMemorySizeText.Get()) t->color = manager->ReservedRamColor();
  if (engine::Text* t = m_monoSystemMemorySizeText.Get()) t->color = manager->MonoRamColor();
  // The limit of at least 1 keeps the division in Update away from zero.
  m_updateRate = static_cast<float>(Performance_Limits::UpdateRate(manager->RamTextUpdateRate(), "RamTextUpdateRate"));
}

void Performance_RamText::Update() {
  m_deltaTime += Performance_FrameClock::UnscaledDeltaTime();
  // At rate 4 the time must exceed 0.25 s: with frames of 0.1 s the third one refreshes, at 0.3 s.
  // The excess is dropped by the reset to 0.
  if (!(m_deltaTime > 1.0f / m_updateRate)) return;
  if (const Performance_RamMonitor* monitor = m_ramMonitor.Get()) {
    if (engine::Text* t = m_allocatedSystemMemorySizeText.Get())
      t->SetText(Performance_IntString::ToStringNonAlloc(WholeMiB(monitor->AllocatedRam())));
    if (engine::Text* t = m_reservedSystemMemorySizeText.Get())
      t->SetText(Performance_IntString::ToStringNonAlloc(WholeMiB(monitor->ReservedRam())));
    if (engine::Text* t = m_monoSystemMemorySizeText.Get())
      t->SetText(Performance_IntString::ToStringNonAlloc(WholeMiB(monitor->MonoRam())));
  }
  m_deltaTime = 0;
}
