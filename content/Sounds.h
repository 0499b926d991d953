#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"

namespace content {

// The game's sounds, synthesised once per process. The wave plays them at the moments of contact.
class Sounds {
 public:
  static constexpr int kRate = 44100;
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
