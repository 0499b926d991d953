#include "console/performance/Performance_RamMonitor.h"

#include <malloc.h>

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's allocator statistics (its header is not always installed).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
extern "C" size_t __sanitizer_get_heap_size();
#define TIDEBREAK_SANITIZED_HEAP 1
#else
#define TIDEBREAK_SANITIZED_HEAP 0
#endif

#include "engine/input/DeviceInfo.h"

void Performance_RamMonitor::Sample() {
  constexpr double kMiB = 1.0 / (1024.0 * 1024.0);
#if TIDEBREAK_SANITIZED_HEAP
  // The sanitizer replaces the C library's allocator, whose statistics then read 0: ask its own.
  const double allocated = static_cast<double>(__sanitizer_get_current_allocated_bytes());
  const double reserved = static_cast<double>(__sanitizer_get_heap_size());
#else
  // One walk of the heap for both figures (it is the costly part), counted as MemoryStats does.
  const struct mallinfo2 heap = mallinfo2();
  const double allocated = static_cast<double>(heap.uordblks) + static_cast<double>(heap.hblkhd);
  const double reserved = static_cast<double>(heap.arena) + static_cast<double>(heap.hblkhd);
#endif
  m_allocatedRam = static_cast<float>(allocated * kMiB);
  m_reservedRam = static_cast<float>(reserved * kMiB);
  m_monoRam = static_cast<float>(static_cast<double>(engine::MemoryStats::ResidentBytes()) * kMiB);
}
