/*
 * Feeds the frame clock's duration into the samples on each update.
 */
#include "console/performance/Performance_FpsMonitor.h"

#include "console/performance/Performance_FrameClock.h"

void Performance_FpsMonitor::Update() { Sample(Performance_FrameClock::UnscaledDeltaTime()); }
