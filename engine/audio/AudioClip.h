#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"

struct Mix_Chunk;

namespace engine {

// A sound made of float samples (-1..1), mono or stereo interleaved, at its own sample rate. The
// game builds its sounds in code; AudioSynth has a few generators. Clips are shared assets: a
// playing sound keeps its clip alive until it ends or is stopped.
class AudioClip : public Object {
 public:
  // Throws std::invalid_argument for a channel count other than 1 or 2, a rate <= 0, or a sample
  // count that is not a whole number of frames.
  static std::shared_ptr<AudioClip> Create(std::string name, std::vector<float> samples, int channels, int frequency);

  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;
  ~AudioClip() override;

  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  int samples() const { return static_cast<int>(data_.size()) / channels_; }  // frames
  float length() const { return static_cast<float>(samples()) / static_cast<float>(frequency_); }
  const std::vector<float>& GetData() const { return data_; }

  // The mixer's side, main thread only. The clip as the mixer plays it: stereo interleaved at the
  // output rate, built on first use; and the device's view of it (no copy).
  const std::vector<float>& MixBuffer(int outputRate);
  Mix_Chunk* Chunk(int outputRate);

 private:
  AudioClip(std::vector<float> samples, int channels, int frequency);

  std::vector<float> data_;
  int channels_;
  int frequency_;
  std::vector<float> mix_;
  int mixRate_ = 0;
  Mix_Chunk* chunk_ = nullptr;
};

}  // namespace engine
