#include "engine/audio/OutputTap.h"

#include <algorithm>

namespace engine {

OutputTap::OutputTap() : ring_(new std::atomic<float>[kCapacity * kChannels]) { Clear(); }

void OutputTap::Write(const float* interleaved, int frames) {
  const int64_t start = published_.load(std::memory_order_relaxed);
  reserved_.store(start + frames, std::memory_order_relaxed);
  std::atomic_thread_fence(std::memory_order_release);
  // In runs up to the ring's end: the same stores, without the wrap worked out for each frame.
  for (int64_t f = 0; f < frames;) {
    const int64_t slot = (start + f) & (kCapacity - 1);
    const int64_t run = std::min<int64_t>(frames - f, kCapacity - slot);
    std::atomic<float>* to = &ring_[slot * kChannels];
    const float* from = interleaved + f * kChannels;
    for (int64_t i = 0; i < run * kChannels; ++i) to[i].store(from[i], std::memory_order_relaxed);
    f += run;
  }
  published_.store(start + frames, std::memory_order_release);
}

void OutputTap::ReadLatest(float* out, int count, int channel) const {
  for (int attempt = 0;; ++attempt) {
    const int64_t end = published_.load(std::memory_order_acquire);
    const int64_t first = end - count;
    for (int i = 0; i < count; ++i) {
      const int64_t frame = first + i;
      out[i] =
          frame < 0 ? 0.0f : ring_[(frame & (kCapacity - 1)) * kChannels + channel].load(std::memory_order_relaxed);
    }
    std::atomic_thread_fence(std::memory_order_acquire);
    // Frames below reserved - capacity may have been overwritten while we copied.
    const int64_t oldestIntact = reserved_.load(std::memory_order_relaxed) - kCapacity;
    // A spoiled copy is retried, at most nine passes in all, so a reader cannot be held up
    // forever.
    if (first >= oldestIntact || attempt >= 8) return;
  }
}

// Must not run alongside Write, since both set the two counters.
void OutputTap::Clear() {
  for (int64_t i = 0; i < kCapacity * kChannels; ++i) ring_[i].store(0.0f, std::memory_order_relaxed);
  reserved_.store(0, std::memory_order_relaxed);
  published_.store(0, std::memory_order_release);
}

}  // namespace engine
