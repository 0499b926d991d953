#pragma once

#include <cstddef>

namespace engine {

// Where the physics library's memory comes from. Bullet allocates and frees small blocks whenever a
// body, shape or broadphase proxy comes and goes, and streaming the city switches colliders on and
// off all the time; free lists by size class make that reuse memory instead of asking the heap, so
// a running game allocates nothing for physics once its lists are warm. Blocks go back to the lists,
// never to the system. Installed before the first physics object of the process exists (it cannot
// change afterwards: a block must go back to the allocator that made it). Builds with the address
// sanitizer keep the heap, so its checks still see every block.
struct PhysicsAllocator {
  // Hands Bullet's allocation hooks to the lists (a no-op under the address sanitizer). Called by a
  // constructor that runs before every other one of the program (see PhysicsWorld.cpp).
  static void Install();
  static void* Allocate(size_t size, int alignment);
  static void Free(void* block);
  // Blocks made and blocks kept on the free lists, for tests and benchmarks.
  static size_t HeapBlocks();
  static size_t FreeBlocks();
};

}  // namespace engine
