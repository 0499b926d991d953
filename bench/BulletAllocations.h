#pragma once

#include <LinearMath/btAlignedAllocator.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>

#include "engine/physics/PhysicsAllocator.h"

// How many heap allocations were Bullet's (a part of what the allocation counter sees): the blocks
// the physics allocator takes from the heap for it, and, where that allocator is not installed
// (address-sanitizer builds), those of Bullet's own malloc path.
namespace bench {

inline std::atomic<uint64_t> g_bulletMallocs{0};
inline void* CountingBulletAlloc(size_t size) {
  g_bulletMallocs.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size);
}
inline void CountingBulletFree(void* p) { std::free(p); }
inline const bool g_bulletMallocsCounted = [] {
  btAlignedAllocSetCustom(&CountingBulletAlloc, &CountingBulletFree);
  return true;
}();

inline uint64_t BulletAllocationCount() {
  return engine::PhysicsAllocator::HeapAllocations() + g_bulletMallocs.load(std::memory_order_relaxed);
}

}  // namespace bench
