#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

namespace engine {

// A music loop made of stems of one length that play in step, each at a gain that glides to its
// target, so a change of mood crossfades between stems without a step in the output and the loop
// wraps without a seam (the stems are written to loop). One reader mixes it (the audio thread's
// post-mix callback, or the main thread on the frame clock); targets may be set from any thread,
// while the stems change only with the reader stopped (the mixer sees to that).
class MusicBus {
 public:
  static constexpr int kMaxStems = 4;
  // How long a stem takes to glide from silence to full gain.
  static constexpr float kGlideSeconds = 1.5f;

  explicit MusicBus(int sampleRate);

  // Mono stems at the output rate, all of one length (shorter ones are padded with silence),
  // every stem starting silent at the loop's start. No reader may run meanwhile.
  void Install(std::vector<std::vector<float>> stems);
  void Clear();  // no reader may run meanwhile
  bool HasLoop() const { return length_ > 0; }
  int StemCount() const { return static_cast<int>(stems_.size()); }

  // The gain (0..1) stem `stem` glides to; a stem out of range is ignored.
  void SetTarget(int stem, float gain);
  float Target(int stem) const;

  // Reader: adds `frames` frames of the loop into interleaved stereo (the same on both channels).
  // Allocates nothing.
  void MixInto(float* interleaved, int frames);
  // Reader side: how far into the loop it is, and a stem's present gain.
  int64_t Position() const { return static_cast<int64_t>(position_); }
  float Gain(int stem) const;

 private:
  float step_;  // gain change per frame while gliding
  std::vector<std::vector<float>> stems_;
  size_t length_ = 0;
  size_t position_ = 0;
  std::array<std::atomic<float>, kMaxStems> targets_{};
  std::array<float, kMaxStems> gains_{};
};

}  // namespace engine
