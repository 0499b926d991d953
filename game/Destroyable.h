#pragma once

#include "engine/core/Component.h"

// Anything the wave can destroy: buildings, props and, through SwimingCharacter, swimmers.
// Destroying earns its coins (GameManager::EarnCoins credits and pops them) and, as configured,
// flings the object away with the wave or plays a pooled explosion ("Fire_explosion_<explosionID>").
class Destroyable : public engine::Component {
 public:
  int amountCoinsRewarded = 1;  // in coins, each worth the coin value
  bool makeCameraShake = false;
  bool shouldBeTakenByWave = false;
  // Explosion.
  bool shouldExplode = false;
  int explosionID = 1;
  float explosionYOffset = 0;  // world height of the effect
  bool isDestroyed = false;

  ~Destroyable() override = default;

  // Pays and plays the destruction. It does not test isDestroyed: callers do, so that nothing is
  // paid twice.
  virtual void Destroy();
  bool IsDestroyed() const { return isDestroyed; }
  bool MakeCameraShake() const { return makeCameraShake; }

 private:
  void Fling();
  void Explode();
};
