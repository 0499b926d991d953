#include "engine/physics/PhysicsAllocator.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <mutex>

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <LinearMath/btAlignedAllocator.h>

namespace engine {
namespace {

// Every block carries a 16-byte header in front of what it hands out: the raw pointer for a block
// from the heap (over-aligned or large), or the size class for a pooled one.
constexpr size_t kHeader = 16;
constexpr int kClasses = 10;  // 32 bytes to 16 KiB
constexpr uint64_t kFromHeap = ~uint64_t(0);
static_assert(PhysicsAllocator::kMaxKeptBytes >= kHeader + (size_t(32) << (kClasses - 1)), "room for the largest block");

struct Header {
  uint64_t sizeClass;
  void* raw;
};
static_assert(sizeof(Header) == kHeader);

// The link overwrites the start of the caller's part, not the header, so the size class survives
// on the list and a reused block needs no new header.
struct FreeBlock {
  FreeBlock* next;
};

size_t ClassSize(int c) { return size_t(32) << c; }

// Built at first use, so allocations made by other files' static constructors find it ready.
std::mutex& Lock() {
  static std::mutex lock;
  return lock;
}
FreeBlock* g_free[kClasses] = {};
size_t g_heapBlocks = 0;
size_t g_freeBlocks = 0;
size_t g_freeBytes = 0;
std::atomic<uint64_t> g_heapAllocations{0};

void* AllocateHook(size_t size, int alignment) { return PhysicsAllocator::Allocate(size, alignment); }
void FreeHook(void* block) { PhysicsAllocator::Free(block); }

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

}  // namespace

void PhysicsAllocator::Install() {
  if (kPooled) btAlignedAllocSetCustomAligned(AllocateHook, FreeHook);
}

void* PhysicsAllocator::Allocate(size_t size, int alignment) {
  if (alignment <= int(kHeader) && size <= ClassSize(kClasses - 1)) {
    // Smallest class that fits: 100 bytes skips 32 and 64 and takes class 2 (128), which is 144
    // bytes of heap with the header.
    int c = 0;
    while (ClassSize(c) < size) ++c;
    {
      std::lock_guard<std::mutex> hold(Lock());
      if (FreeBlock* block = g_free[c]) {
        g_free[c] = block->next;
        --g_freeBlocks;
        g_freeBytes -= kHeader + ClassSize(c);
        return block;
      }
      ++g_heapBlocks;
    }
    // malloc's blocks are 16-aligned, so what follows the header is too.
    g_heapAllocations.fetch_add(1, std::memory_order_relaxed);
    auto* raw = static_cast<unsigned char*>(std::malloc(kHeader + ClassSize(c)));
    if (!raw) return nullptr;
    *reinterpret_cast<Header*>(raw) = {uint64_t(c), nullptr};
    return raw + kHeader;
  }
  const size_t align = alignment < int(kHeader) ? kHeader : size_t(alignment);
  g_heapAllocations.fetch_add(1, std::memory_order_relaxed);
  auto* raw = static_cast<unsigned char*>(std::malloc(size + align + kHeader));
  if (!raw) return nullptr;
  // Leaves room for the header, then rounds up; the mask needs a power of two. With raw at 0x1010
  // and align 64, 0x105F is masked to 0x1040 and the header sits at 0x1030, still inside the
  // block.
  const uintptr_t start = (reinterpret_cast<uintptr_t>(raw) + kHeader + align - 1) & ~(uintptr_t(align) - 1);
  auto* block = reinterpret_cast<unsigned char*>(start);
  *reinterpret_cast<Header*>(block - kHeader) = {kFromHeap, raw};
  return block;
}

void PhysicsAllocator::Free(void* block) {
  if (!block) return;
  auto* header = reinterpret_cast<Header*>(static_cast<unsigned char*>(block) - kHeader);
  if (header->sizeClass == kFromHeap) {
    std::free(header->raw);
    return;
  }
  const size_t size = kHeader + ClassSize(int(header->sizeClass));  // what the heap gave
  {
    std::lock_guard<std::mutex> hold(Lock());
    if (g_freeBytes + size <= kMaxKeptBytes) {
      auto* free = static_cast<FreeBlock*>(block);
      free->next = g_free[header->sizeClass];
      g_free[header->sizeClass] = free;
      ++g_freeBlocks;
      g_freeBytes += size;
      return;
    }
    // Lowered only when a block really leaves for the heap; blocks kept on a list stay counted.
    --g_heapBlocks;
  }
  std::free(header);  // a pooled block's header is where malloc's block starts
}

void PhysicsAllocator::Reserve(size_t size, size_t blocks) {
  if (size > ClassSize(kClasses - 1)) return;
  int c = 0;
  while (ClassSize(c) < size) ++c;
  const size_t bytes = kHeader + ClassSize(c);
  std::lock_guard<std::mutex> hold(Lock());
  size_t onList = 0;
  for (FreeBlock* block = g_free[c]; block && onList < blocks; block = block->next) ++onList;
  for (; onList < blocks && g_freeBytes + bytes <= kMaxKeptBytes; ++onList) {
    auto* raw = static_cast<unsigned char*>(std::malloc(bytes));
    if (!raw) return;
    g_heapAllocations.fetch_add(1, std::memory_order_relaxed);
    *reinterpret_cast<Header*>(raw) = {uint64_t(c), nullptr};
    auto* free = reinterpret_cast<FreeBlock*>(raw + kHeader);
    free->next = g_free[c];
    g_free[c] = free;
    ++g_heapBlocks;
    ++g_freeBlocks;
    g_freeBytes += bytes;
  }
}

void PhysicsAllocator::ReserveForColliders(size_t colliders) {
  if (!kPooled) return;  // Bullet takes its memory from the heap itself
  Reserve(sizeof(btRigidBody), colliders);
  Reserve(sizeof(btDbvtProxy), colliders);
  Reserve(sizeof(btDbvtNode), 2 * colliders);
  // The rest: the world's arrays as they double (objects, bodies, pairs) and the pairs' algorithms.
  for (int c = 0; c < kClasses; ++c) Reserve(ClassSize(c), ClassSize(c) <= 512 ? 16 : 4);
}

size_t PhysicsAllocator::HeapBlocks() {
  std::lock_guard<std::mutex> hold(Lock());
  return g_heapBlocks;
}

uint64_t PhysicsAllocator::HeapAllocations() { return g_heapAllocations.load(std::memory_order_relaxed); }

size_t PhysicsAllocator::FreeBlocks() {
  std::lock_guard<std::mutex> hold(Lock());
  return g_freeBlocks;
}

size_t PhysicsAllocator::FreeBytes() {
  std::lock_guard<std::mutex> hold(Lock());
  return g_freeBytes;
}

}  // namespace engine
