#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// Small generators for the sounds the game makes in code. Mono samples at `sampleRate`.
class AudioSynth {
 public:
  static constexpr int kDefaultRate = 48000;

  // A steady sine: amplitude x sin(2 pi f t), starting at phase 0.
  static std::vector<float> Sine(float frequency, float seconds, float amplitude = 1.0f, int sampleRate = kDefaultRate);
  // A sine gliding from one frequency to another (phase-continuous), e.g. a coin blip.
  static std::vector<float> Sweep(float fromFrequency, float toFrequency, float seconds, float amplitude = 1.0f,
                                  int sampleRate = kDefaultRate);
  // White noise that dies away exponentially (amplitude x e^(-decay t)), e.g. a splash or crash.
  static std::vector<float> NoiseBurst(float seconds, float amplitude, float decayPerSecond, uint32_t seed,
                                       int sampleRate = kDefaultRate);
  // Linear fade in over `attack` and out over `release` seconds, against clicks at the ends.
  static void Fade(std::vector<float>& samples, float attack, float release, int sampleRate = kDefaultRate);
  // Adds `other` into `samples` (growing it if needed), for layered sounds.
  static void MixInto(std::vector<float>& samples, const std::vector<float>& other, float gain = 1.0f);
};

}  // namespace engine
