#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

// Where the physics library's memory comes from. Bullet allocates and frees small blocks whenever a
// body, shape or broadphase proxy comes and goes, and streaming the city switches colliders on and
// off all the time; free lists by size class make that reuse memory instead of asking the heap, so
// a running game allocates nothing for physics once its lists are warm. The lists keep at most
// kMaxKeptBytes of heap in free blocks; a block freed beyond that goes back to the heap. Without the bound
// they would keep the peak of the busiest level ever played (the end of a level frees all of its
// physics at once, and later levels run longer), so memory between levels would grow with each new
// record. Installed before the first physics object of the process exists (it cannot change
// afterwards: a block must go back to the allocator that made it). Builds with the address sanitizer
// keep the heap, so its checks still see every block.
struct PhysicsAllocator {
  // Above what a level frees and takes again while it plays (streaming colliders, the bodies and
  // hulls of the breaks): twenty autoplayed levels never reach it mid-level, so play still reuses
  // its blocks (with half of it, the fifteenth level took about fifty a second from the heap).
  static constexpr size_t kMaxKeptBytes = size_t(2) << 20;

  // Hands Bullet's allocation hooks to the lists (a no-op under the address sanitizer). Called by a
  // constructor that runs before every other one of the program (see PhysicsWorld.cpp).
  static void Install();
  static void* Allocate(size_t size, int alignment);
  static void Free(void* block);
  // Takes blocks from the heap ahead so that the list serving `size` bytes holds at least `blocks`
  // free ones (as far as kMaxKeptBytes allows): memory that a level's play would otherwise ask the
  // heap for while its lists are still empty (the first level of a process). Blocks already free
  // count; sizes the lists do not serve take nothing.
  static void Reserve(size_t size, size_t blocks);
  // What `colliders` colliders coming into play take from the lists: each its body, its broadphase
  // proxy and the two tree nodes of its insertion; and a few blocks of every class for the world's
  // arrays growing with them and the algorithms of the pairs they make. A no-op where Bullet does
  // not use the lists (sanitizer builds).
  static void ReserveForColliders(size_t colliders);
  // Pooled blocks taken from the heap and not given back (in use or kept), the blocks kept on the
  // free lists and the heap bytes they hold (headers included), for tests and benchmarks.
  static size_t HeapBlocks();
  // Every block ever taken from the heap: refills of the free lists and over-aligned or large blocks.
  static uint64_t HeapAllocations();
  static size_t FreeBlocks();
  static size_t FreeBytes();
};

}  // namespace engine
