/*
 * Synthesises four sounds as plain float samples from noise bursts and pitch sweeps, layered or
 * joined in one buffer that Clip() turns into an audio clip. Each accessor does this on its first
 * call and keeps the clip in a static, so later calls return the same one.
 */
#include "content/Sounds.h"

#include <cmath>
#include <vector>

#include "engine/audio/AudioSynth.h"

namespace content {

using engine::AudioSynth;

namespace {

std::shared_ptr<engine::AudioClip> Clip(const char* name, std::vector<float> samples) {
  // Keep every sample inside -1..1 after layering.
  float peak = 0;
  for (float s : samples) peak = std::max(peak, std::abs(s));
  // One factor for the whole buffer keeps the balance of the layers: a peak of 1.4 scales
  // everything by 0.7. Quieter sounds keep their level.
  if (peak > 0.98f) {
    for (float& s : samples) s *= 0.98f / peak;
  }
  return engine::AudioClip::Create(name, std::move(samples), 1, Sounds::kRate);
}

}  // namespace

const std::shared_ptr<engine::AudioClip>& Sounds::Break() {
  static const auto clip = [] {
    std::vector<float> s = AudioSynth::NoiseBurst(0.45f, 0.55f, 9.0f, 17, kRate);
    std::vector<float> thump = AudioSynth::Sweep(140, 45, 0.3f, 0.7f, kRate);
    AudioSynth::Fade(thump, 0.002f, 0.2f, kRate);
    AudioSynth::MixInto(s, thump);
    // A second, later crumble.
    std::vector<float> crumble = AudioSynth::NoiseBurst(0.3f, 0.25f, 14.0f, 23, kRate);
    // Leading silence delays the crumble by 0.09 s, so it runs to about 0.39 s, within the 0.45 s
    // of the first burst.
    std::vector<float> delayed(static_cast<size_t>(0.09f * kRate), 0.0f);
    delayed.insert(delayed.end(), crumble.begin(), crumble.end());
    AudioSynth::MixInto(s, delayed);
    AudioSynth::Fade(s, 0.002f, 0.05f, kRate);
    return Clip("Break", std::move(s));
  }();
  return clip;
}

const std::shared_ptr<engine::AudioClip>& Sounds::Hit() {
  static const auto clip = [] {
    std::vector<float> s = AudioSynth::Sweep(180, 55, 0.25f, 0.9f, kRate);
    AudioSynth::Fade(s, 0.002f, 0.18f, kRate);
    AudioSynth::MixInto(s, AudioSynth::NoiseBurst(0.12f, 0.3f, 30.0f, 5, kRate));
    return Clip("Hit", std::move(s));
  }();
  return clip;
}

const std::shared_ptr<engine::AudioClip>& Sounds::Coin() {
  static const auto clip = [] {
    std::vector<float> a = AudioSynth::Sweep(1320, 1500, 0.06f, 0.45f, kRate);
    AudioSynth::Fade(a, 0.002f, 0.01f, kRate);
    std::vector<float> b = AudioSynth::Sweep(1980, 2100, 0.14f, 0.45f, kRate);
    AudioSynth::Fade(b, 0.002f, 0.11f, kRate);
    // Joined end to end, not mixed, so the second note starts when the first stops. Each has its
    // own fade, which keeps the join free of a click.
    a.insert(a.end(), b.begin(), b.end());
    return Clip("Coin", std::move(a));
  }();
  return clip;
}

const std::shared_ptr<engine::AudioClip>& Sounds::Rush() {
  static const auto clip = [] {
    std::vector<float> s = AudioSynth::Sweep(220, 880, 0.8f, 0.5f, kRate);
    AudioSynth::MixInto(s, AudioSynth::Sweep(330, 1320, 0.8f, 0.3f, kRate));
    std::vector<float> air = AudioSynth::NoiseBurst(0.8f, 0.25f, 2.5f, 41, kRate);
    AudioSynth::MixInto(s, air);
    // A shimmer: amplitude wobble at 14 Hz.
    for (size_t i = 0; i < s.size(); ++i) {
      // The factor swings between 0.5 and 1, so it never raises the peak. The cast matters: an
      // integer i / kRate would stay 0 for the whole first second.
      s[i] *= 0.75f + 0.25f * std::sin(6.2831853f * 14.0f * static_cast<float>(i) / kRate);
    }
    AudioSynth::Fade(s, 0.05f, 0.3f, kRate);
    return Clip("Rush", std::move(s));
  }();
  return clip;
}

}  // namespace content
