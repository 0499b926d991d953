// The physics library's free lists: blocks come back aligned, keep their bytes apart, and are reused
// by size class instead of coming from the heap again, up to a bound on what the lists keep.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/physics/PhysicsAllocator.h"

namespace {

using engine::PhysicsAllocator;

TEST(PhysicsAllocator, BlocksAreAlignedSeparateAndReusedBySizeClass) {
  struct Case {
    size_t size;
    int alignment;
  };
  const Case cases[] = {{1, 16}, {24, 16}, {33, 16}, {500, 16}, {4096, 16}, {16384, 16},
                        {16385, 16}, {100000, 16}, {64, 64}, {300, 128}};
  std::vector<void*> blocks;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    const uint64_t heapBefore = PhysicsAllocator::HeapAllocations();
    const size_t pooledBefore = PhysicsAllocator::HeapBlocks();
    void* block = PhysicsAllocator::Allocate(c.size, c.alignment);
    ASSERT_NE(block, nullptr);
    // Every block from the heap is counted: a large or over-aligned one always, a pooled one when
    // its list was empty.
    const bool direct = c.size > 16384 || c.alignment > 16;
    EXPECT_EQ(PhysicsAllocator::HeapAllocations() - heapBefore,
              direct ? 1u : PhysicsAllocator::HeapBlocks() - pooledBefore);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % uintptr_t(c.alignment), 0u);
    std::memset(block, int(blocks.size() + 1), c.size);  // the sanitizers see any overlap or overrun
    blocks.push_back(block);
  }
  for (size_t i = 0; i < blocks.size(); ++i) {
    EXPECT_EQ(static_cast<unsigned char*>(blocks[i])[0], i + 1) << "blocks overlap";
  }
  for (void* block : blocks) PhysicsAllocator::Free(block);
  PhysicsAllocator::Free(nullptr);

  // A freed block of a pooled size comes back for the next request of its class, not from the heap:
  // only the first round may reach the heap (when nothing earlier in the process freed a block of
  // the 200-byte class), the other 99 never do.
  auto round = [] {
    void* a = PhysicsAllocator::Allocate(200, 16);
    void* b = PhysicsAllocator::Allocate(40, 16);
    PhysicsAllocator::Free(a);
    PhysicsAllocator::Free(b);
  };
  const size_t before = PhysicsAllocator::HeapBlocks();
  round();
  const size_t made = PhysicsAllocator::HeapBlocks();
  const uint64_t heapAllocations = PhysicsAllocator::HeapAllocations();
  EXPECT_LE(made, before + 1);
  for (int i = 1; i < 100; ++i) round();
  EXPECT_EQ(PhysicsAllocator::HeapBlocks(), made);
  EXPECT_EQ(PhysicsAllocator::HeapAllocations(), heapAllocations);
}

// The lists keep a bounded amount: freeing more than that gives the rest back to the heap, and the
// kept blocks serve the next requests first.
TEST(PhysicsAllocator, KeepsAtMostTheBoundOnItsListsAndGivesTheRestBack) {
  constexpr size_t kBlock = 16384;  // the largest pooled class
  const size_t count = PhysicsAllocator::kMaxKeptBytes / kBlock + 8;
  std::vector<void*> blocks;
  for (size_t i = 0; i < count; ++i) blocks.push_back(PhysicsAllocator::Allocate(kBlock, 16));
  const size_t takenWithBlocks = PhysicsAllocator::HeapBlocks();
  const size_t keptWithBlocks = PhysicsAllocator::FreeBlocks();
  for (void* block : blocks) PhysicsAllocator::Free(block);
  EXPECT_LE(PhysicsAllocator::FreeBytes(), PhysicsAllocator::kMaxKeptBytes);
  EXPECT_GT(PhysicsAllocator::FreeBytes() + 2 * kBlock, PhysicsAllocator::kMaxKeptBytes) << "filled up to the bound";
  const size_t givenBack = takenWithBlocks - PhysicsAllocator::HeapBlocks();
  const size_t kept = PhysicsAllocator::FreeBlocks() - keptWithBlocks;
  EXPECT_GE(givenBack, 8u);
  EXPECT_EQ(givenBack + kept, count);

  // What was kept serves the next requests before the heap is asked again.
  const size_t taken = PhysicsAllocator::HeapBlocks();
  blocks.clear();
  for (size_t i = 0; i < kept; ++i) blocks.push_back(PhysicsAllocator::Allocate(kBlock, 16));
  EXPECT_EQ(PhysicsAllocator::HeapBlocks(), taken);
  for (void* block : blocks) PhysicsAllocator::Free(block);
}

// Blocks taken ahead serve the next requests of their class without the heap; a reserve counts the
// blocks already free, takes nothing for sizes the lists do not serve, and stops at the bound.
TEST(PhysicsAllocator, ReservedBlocksServeLaterRequestsWithoutTheHeap) {
  constexpr size_t kLargest = 16384;
  // Room under the bound whatever earlier tests of this process left on the lists: the largest
  // class's free blocks are taken out and held.
  std::vector<void*> held;
  for (size_t i = 0; i < PhysicsAllocator::kMaxKeptBytes / kLargest; ++i) held.push_back(PhysicsAllocator::Allocate(kLargest, 16));
  ASSERT_LT(PhysicsAllocator::FreeBytes(), PhysicsAllocator::kMaxKeptBytes / 2);

  constexpr size_t kSize = 3000, kBlocks = 6;  // the 4 KiB class
  PhysicsAllocator::Reserve(kSize, kBlocks);
  const uint64_t heap = PhysicsAllocator::HeapAllocations();
  const size_t free = PhysicsAllocator::FreeBlocks();
  PhysicsAllocator::Reserve(kSize, kBlocks);
  PhysicsAllocator::Reserve(4096, kBlocks - 1);  // the same class, fewer than are free
  PhysicsAllocator::Reserve(100000, kBlocks);    // too large for the lists
  EXPECT_EQ(PhysicsAllocator::HeapAllocations(), heap);
  EXPECT_EQ(PhysicsAllocator::FreeBlocks(), free);

  std::vector<void*> blocks;
  for (size_t i = 0; i < kBlocks; ++i) {
    blocks.push_back(PhysicsAllocator::Allocate(kSize, 16));
    std::memset(blocks.back(), int(i + 1), kSize);
  }
  EXPECT_EQ(PhysicsAllocator::HeapAllocations(), heap) << "reserved blocks serve the requests";
  EXPECT_EQ(PhysicsAllocator::FreeBlocks(), free - kBlocks);
  blocks.push_back(PhysicsAllocator::Allocate(kSize, 16));
  EXPECT_EQ(PhysicsAllocator::HeapAllocations(), heap + 1) << "no more than asked for were taken";
  for (void* block : blocks) PhysicsAllocator::Free(block);
  for (void* block : held) PhysicsAllocator::Free(block);

  // A reserve beyond the bound fills the lists up to it and no further.
  PhysicsAllocator::Reserve(kLargest, 2 * PhysicsAllocator::kMaxKeptBytes / kLargest);
  EXPECT_LE(PhysicsAllocator::FreeBytes(), PhysicsAllocator::kMaxKeptBytes);
  EXPECT_GT(PhysicsAllocator::FreeBytes() + 2 * kLargest, PhysicsAllocator::kMaxKeptBytes);
}

}  // namespace
