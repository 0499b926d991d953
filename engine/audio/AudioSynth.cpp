/*
 * Computes sound samples from formulas: tones, glides and decaying noise, plus fading and layering
 * to shape them. The generators return new mono buffers, while Fade and MixInto change the
 * caller's buffer in place. Nothing here limits the level, so layered sounds can go past 1.
 */
#include "engine/audio/AudioSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {
// 0.25 seconds at 48000 gives 12000 frames; a zero or negative length or rate gives an empty
// sound.
size_t FrameCount(float seconds, int sampleRate) {
  return seconds > 0 && sampleRate > 0 ? static_cast<size_t>(std::lround(seconds * sampleRate)) : 0;
}
}  // namespace

std::vector<float> AudioSynth::Sine(float frequency, float seconds, float amplitude, int sampleRate) {
  std::vector<float> out(FrameCount(seconds, sampleRate));
  const double step = 2.0 * std::numbers::pi * frequency / sampleRate;
  for (size_t i = 0; i < out.size(); ++i)
    out[i] = amplitude * static_cast<float>(std::sin(step * static_cast<double>(i)));
  return out;
}

std::vector<float> AudioSynth::Sweep(float fromFrequency, float toFrequency, float seconds, float amplitude,
                                     int sampleRate) {
  std::vector<float> out(FrameCount(seconds, sampleRate));
  double phase = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = out.size() > 1 ? static_cast<double>(i) / static_cast<double>(out.size() - 1) : 0.0;
    const double f = fromFrequency + (toFrequency - fromFrequency) * t;
    out[i] = amplitude * static_cast<float>(std::sin(phase));
    // Adding each sample's own step keeps the wave unbroken as the frequency moves; sin(2 pi f t)
    // with a changing f would run past the target pitch.
    phase += 2.0 * std::numbers::pi * f / sampleRate;
  }
  return out;
}

std::vector<float> AudioSynth::NoiseBurst(float seconds, float amplitude, float decayPerSecond, uint32_t seed,
                                          int sampleRate) {
  std::vector<float> out(FrameCount(seconds, sampleRate));
  // Xorshift never leaves zero, so a zero seed is swapped for a fixed nonzero one.
  uint32_t state = seed ? seed : 0x9e3779b9u;
  for (size_t i = 0; i < out.size(); ++i) {
    // xorshift32: cheap, repeatable
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // Maps the 32-bit state to -1..1: 0x80000000 gives 0 and 0xC0000000 gives 0.5.
    const float white = static_cast<float>(state) / 2147483648.0f - 1.0f;
    const float envelope = std::exp(-decayPerSecond * static_cast<float>(i) / static_cast<float>(sampleRate));
    out[i] = amplitude * envelope * white;
  }
  return out;
}

// Ramps are cut to the buffer's length, and where they overlap a sample is scaled by both. An
// attack of 4 frames scales by 0, 0.25, 0.5 and 0.75; the release mirrors this from the last
// sample.
void AudioSynth::Fade(std::vector<float>& samples, float attack, float release, int sampleRate) {
  const size_t in = std::min(samples.size(), FrameCount(attack, sampleRate));
  const size_t outLength = std::min(samples.size(), FrameCount(release, sampleRate));
  for (size_t i = 0; i < in; ++i) samples[i] *= static_cast<float>(i) / static_cast<float>(in);
  for (size_t i = 0; i < outLength; ++i) {
    samples[samples.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(outLength);
  }
}

void AudioSynth::MixInto(std::vector<float>& samples, const std::vector<float>& other, float gain) {
  if (samples.size() < other.size()) samples.resize(other.size(), 0.0f);
  for (size_t i = 0; i < other.size(); ++i) samples[i] += other[i] * gain;
}

}  // namespace engine
