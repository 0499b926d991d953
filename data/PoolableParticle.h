#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace engine {
class ParticleSystem;
}

// A pooled particle effect: once every particle system on it (and its children) has stopped and
// its last particles are gone, it goes back to its ToviPool, ready for the next spawn.
class PoolableParticle : public engine::Component {
 public:
  void OnEnable() override;
  void LateUpdate() override;

 private:
  bool AnyAlive();
  std::vector<engine::ParticleSystem*> systems_;  // refreshed on every enable
};
