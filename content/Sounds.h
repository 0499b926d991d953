#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
class AudioSource;
}  // namespace engine

namespace content {

// The game's sounds, synthesised once per process.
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

// Plays the sounds of play by listening to the game rather than being called by it: a break for
// every object that breaks, a blip when the level's coins go up, a thud when the wave starts to
// blink from a hit, the whoosh when a rush begins. Bursts are spaced out so that a street falling
// at once is one crash, not forty. Nothing is allocated per frame.
class GameAudio : public engine::Component {
 public:
  float minimumGap = 0.07f;  // seconds between two sounds of one kind
  float breakVolume = 0.55f, hitVolume = 0.8f, coinVolume = 0.35f, rushVolume = 0.7f;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

  // How many sounds of each kind were started (tests and the console read them).
  int breaksPlayed = 0, hitsPlayed = 0, coinsPlayed = 0, rushesPlayed = 0;

 private:
  enum Kind { kBreak, kHit, kCoin, kRush, kKinds };
  void Play(Kind kind);
  engine::AudioSource* sources_[kKinds] = {};
  double last_[kKinds] = {-1, -1, -1, -1};
  int listener_ = 0;
  int lastCoins_ = -1;
  bool wasBlinking_ = false, wasRushing_ = false;
};

}  // namespace content
