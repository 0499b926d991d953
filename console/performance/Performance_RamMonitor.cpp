#include "console/performance/Performance_RamMonitor.h"

#include <malloc.h>

#include "engine/input/DeviceInfo.h"

void Performance_RamMonitor::Sample() {
  constexpr double kMiB = 1.0 / (1024.0 * 1024.0);
  // One walk of the heap for both figures (it is the costly part), counted as MemoryStats does.
  const struct mallinfo2 heap = mallinfo2();
  const double allocated = static_cast<double>(heap.uordblks) + static_cast<double>(heap.hblkhd);
  const double reserved = static_cast<double>(heap.arena) + static_cast<double>(heap.hblkhd);
  m_allocatedRam = static_cast<float>(allocated * kMiB);
  m_reservedRam = static_cast<float>(reserved * kMiB);
  m_monoRam = static_cast<float>(static_cast<double>(engine::MemoryStats::ResidentBytes()) * kMiB);
}
