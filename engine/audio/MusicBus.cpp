#include "engine/audio/MusicBus.h"

#include <algorithm>

namespace engine {

MusicBus::MusicBus(int sampleRate) : step_(1.0f / (kGlideSeconds * static_cast<float>(sampleRate))) {
  for (auto& t : targets_) t.store(0.0f, std::memory_order_relaxed);
}

void MusicBus::Install(std::vector<std::vector<float>> stems) {
  if (stems.size() > kMaxStems) stems.resize(kMaxStems);
  length_ = 0;
  for (const auto& s : stems) length_ = std::max(length_, s.size());
  for (auto& s : stems) s.resize(length_, 0.0f);
  stems_ = std::move(stems);
  position_ = 0;
  gains_.fill(0.0f);
  for (auto& t : targets_) t.store(0.0f, std::memory_order_relaxed);
}

void MusicBus::Clear() { Install({}); }

void MusicBus::SetTarget(int stem, float gain) {
  if (stem < 0 || stem >= kMaxStems) return;
  targets_[static_cast<size_t>(stem)].store(std::clamp(gain, 0.0f, 1.0f), std::memory_order_relaxed);
}

float MusicBus::Target(int stem) const {
  return stem >= 0 && stem < kMaxStems ? targets_[static_cast<size_t>(stem)].load(std::memory_order_relaxed) : 0.0f;
}

float MusicBus::Gain(int stem) const {
  return stem >= 0 && stem < kMaxStems ? gains_[static_cast<size_t>(stem)] : 0.0f;
}

void MusicBus::MixInto(float* interleaved, int frames) {
  if (length_ == 0 || frames <= 0) return;
  const auto count = static_cast<size_t>(frames);
  for (size_t k = 0; k < stems_.size(); ++k) {
    const float target = targets_[k].load(std::memory_order_relaxed);
    float gain = gains_[k];
    if (gain == 0.0f && target == 0.0f) continue;  // silent: nothing to add
    const float* src = stems_[k].data();
    size_t at = position_;
    size_t i = 0;
    // While the gain glides it moves sample by sample (it may take a few rounding steps to land).
    for (; i < count && gain != target; ++i) {
      gain += std::clamp(target - gain, -step_, step_);
      const float s = src[at] * gain;
      interleaved[2 * i] += s;
      interleaved[2 * i + 1] += s;
      if (++at == length_) at = 0;
    }
    // Then it holds: the rest goes in runs up to the loop's end, without a test per sample.
    while (i < count) {
      const size_t run = std::min(count - i, length_ - at);
      const float* from = src + at;
      float* to = interleaved + 2 * i;
      for (size_t j = 0; j < run; ++j) {
        const float s = from[j] * gain;
        to[2 * j] += s;
        to[2 * j + 1] += s;
      }
      i += run;
      at += run;
      if (at == length_) at = 0;
    }
    gains_[k] = gain;
  }
  position_ = (position_ + count) % length_;
}

}  // namespace engine
