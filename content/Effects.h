#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class Pool;
class Confettis;
namespace engine {
class ParticleSystem;
}  // namespace engine

namespace content {

// A pooled effect: plays its particle systems when activated and deactivates itself once they
// have all stopped, which gives it back to the pool.
class EffectLifetime : public engine::Component {
 public:
  void OnEnable() override;
  void LateUpdate() override;

 private:
  std::vector<engine::ParticleSystem*> systems_;  // refreshed on every enable, capacity kept
};

// Feedback for every object that breaks: a puff of dust at its foot and coins popping from its
// top, taken from the scene's Pool.
class BreakEffects : public engine::Component {
 public:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void OnBroken(engine::GameObject& object);
  int listener_ = 0;
};

// The pooled world effects, each an inactive template at the scene root.
class Effects {
 public:
  // Names the game asks the Pool for.
  static constexpr const char* kExplosion = "Fire_explosion_1";
  static constexpr const char* kUpgrade = "Upgrade";
  static constexpr const char* kDust = "Dust";
  static constexpr const char* kCoinBurst = "CoinBurst";

  static engine::GameObject* Explosion();
  static engine::GameObject* UpgradeSparkle();
  static engine::GameObject* Dust();
  static engine::GameObject* CoinBurst();
  // Adds every effect above to the pool (a few copies each, expanding when all are in use).
  static void AddTo(Pool& pool);
  // Confetti bursts under `confettis`' object, listed in its `confettis`.
  static void BuildConfetti(Confettis& confettis);
};

}  // namespace content
