#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"

namespace content {

// The game's sounds, synthesised once per process. The wave plays them at the moments of contact.
class Sounds {
 public:
  // Made at the rate the mixer plays at: a clip at another rate is resampled on its first play,
  // which for these few seconds of sound cost more than a level's physics.
  static constexpr int kRate = engine::AudioMixer::kSampleRate;
  // A crunch of masonry: a noise burst over a falling thump.
  static const std::shared_ptr<engine::AudioClip>& Break();
  // The wave hurt: a dull low thud.
  static const std::shared_ptr<engine::AudioClip>& Hit();
  // A bright two-step coin blip.
  static const std::shared_ptr<engine::AudioClip>& Coin();
  // Rush mode: a rising whoosh with a shimmer.
  static const std::shared_ptr<engine::AudioClip>& Rush();
};

}  // namespace content
