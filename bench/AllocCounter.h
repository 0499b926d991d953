#pragma once

#include <cstdint>

// Counts every call of the global operator new while linked into a benchmark.
namespace bench {
uint64_t AllocationCount();
}
