#pragma once

#include <cstdint>

// Counts every heap allocation while linked into a benchmark: operator new in all its forms and
// malloc, calloc, realloc and the aligned C allocations (so those of Bullet, SQLite and SDL too).
namespace bench {
uint64_t AllocationCount();
uint64_t ThreadAllocationCount();  // those of the calling thread alone
}
