#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

namespace engine {

// The latest mixed output, interleaved stereo, kept in a ring. One writer (the audio thread's
// post-mix callback, or the main thread when mixing from the frame clock) and readers on the main
// thread. The writer never blocks and never allocates: it announces the frames it is about to
// overwrite, writes, then publishes; a reader whose frames were overwritten meanwhile copies again.
class OutputTap {
 public:
  static constexpr int kChannels = 2;
  static constexpr int64_t kCapacity = 32768;  // frames; readers ask for at most half of it

  OutputTap();

  void Write(const float* interleaved, int frames);
  // The last `count` samples of one channel, oldest first; zeros before anything was written.
  void ReadLatest(float* out, int count, int channel) const;
  void Clear();  // writer and readers must be idle
  int64_t FramesWritten() const { return published_.load(std::memory_order_acquire); }

 private:
  std::unique_ptr<std::atomic<float>[]> ring_;
  std::atomic<int64_t> reserved_{0};   // frames announced by the writer
  std::atomic<int64_t> published_{0};  // frames fully written
};

}  // namespace engine
