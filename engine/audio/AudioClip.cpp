/*
 * Turns a clip's raw samples into the form the mixer plays. Create checks the format and is the
 * only way in; the samples then stay as given. MixBuffer converts them to stereo at the output
 * rate on first use and caches the result, and Chunk wraps that cache for SDL2_mixer. The chunk
 * points into the cache, so it must be freed before the cache is rebuilt.
 */
#include "engine/audio/AudioClip.h"

#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace engine {

AudioClip::AudioClip(std::vector<float> samples, int channels, int frequency)
    : data_(std::move(samples)), channels_(channels), frequency_(frequency) {}

// The checks keep the channel count and rate nonzero, which later divisions rely on. Three samples
// in stereo are refused, since 3 % 2 leaves half a frame.
std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<float> samples, int channels,
                                             int frequency) {
  if (channels != 1 && channels != 2) throw std::invalid_argument("an audio clip has 1 or 2 channels");
  if (frequency <= 0) throw std::invalid_argument("an audio clip needs a positive sample rate");
  if (samples.size() % static_cast<size_t>(channels) != 0) {
    throw std::invalid_argument("an audio clip's sample count must be a whole number of frames");
  }
  // The constructor is private, so make_shared cannot reach it.
  std::shared_ptr<AudioClip> clip(new AudioClip(std::move(samples), channels, frequency));
  clip->name = std::move(name);
  return clip;
}

AudioClip::~AudioClip() {
  // Mix_FreeChunk halts any channel still playing it, under the audio lock.
  if (chunk_) Mix_FreeChunk(chunk_);
}

const std::vector<float>& AudioClip::MixBuffer(int outputRate) {
  if (mixRate_ == outputRate) return mix_;
  // The chunk holds a bare pointer into mix_, which the assign below may reallocate.
  if (chunk_) {
    Mix_FreeChunk(chunk_);
    chunk_ = nullptr;
  }
  const size_t inFrames = data_.size() / static_cast<size_t>(channels_);
  const double step = static_cast<double>(frequency_) / outputRate;
  // A 24000 Hz clip at 48000 has step 0.5, so 100 frames become 200.
  const size_t outFrames = inFrames == 0 ? 0 : static_cast<size_t>(std::llround(static_cast<double>(inFrames) / step));
  mix_.assign(outFrames * 2, 0.0f);
  if (frequency_ == outputRate) {
    for (size_t i = 0; i < outFrames; ++i) {
      for (size_t c = 0; c < 2; ++c)
        mix_[i * 2 + c] = data_[i * static_cast<size_t>(channels_) + (c < static_cast<size_t>(channels_) ? c : 0)];
    }
  } else {
    // Windowed-sinc (Lanczos) resampling, done once per clip; the cutoff drops with the rate when
    // going down so nothing folds back.
    constexpr double kLobes = 8;
    const double cutoff = std::min(1.0, static_cast<double>(outputRate) / frequency_);
    // Going from 96000 to 48000 the cutoff is 0.5, so the window reaches 16 input frames each way
    // instead of 8.
    const double reach = kLobes / cutoff;
    auto sinc = [](double x) { return x == 0 ? 1.0 : std::sin(std::numbers::pi * x) / (std::numbers::pi * x); };
    for (size_t i = 0; i < outFrames; ++i) {
      const double pos = static_cast<double>(i) * step;
      const long long first = static_cast<long long>(std::ceil(pos - reach));
      const long long last = static_cast<long long>(std::floor(pos + reach));
      double sum[2] = {0, 0};
      // Neighbours beyond either end of the clip are skipped, which counts them as silence.
      for (long long j = std::max(first, 0LL); j <= last && j < static_cast<long long>(inFrames); ++j) {
        const double x = (static_cast<double>(j) - pos) * cutoff;
        const double w = cutoff * sinc(x) * sinc(x / kLobes);
        for (int c = 0; c < 2; ++c) {
          sum[c] += w * data_[static_cast<size_t>(j) * static_cast<size_t>(channels_) +
                              static_cast<size_t>(c < channels_ ? c : 0)];
        }
      }
      mix_[i * 2] = static_cast<float>(sum[0]);
      mix_[i * 2 + 1] = static_cast<float>(sum[1]);
    }
  }
  mixRate_ = outputRate;
  return mix_;
}

Mix_Chunk* AudioClip::Chunk(int outputRate) {
  const std::vector<float>& buffer = MixBuffer(outputRate);
  // Stays null when the buffer is empty, so callers must check.
  if (!chunk_ && !buffer.empty()) {
    chunk_ = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(const_cast<float*>(buffer.data())),
                               static_cast<Uint32>(buffer.size() * sizeof(float)));
  }
  return chunk_;
}

}  // namespace engine
