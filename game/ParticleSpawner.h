#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Types.h"

class PoolableParticle;

// Spawns a pooled particle effect, parented to the spawner, at its position or at a given one.
// The effect goes back to its pool by itself when its particles are gone.
class ParticleSpawner : public engine::Component {
 public:
  engine::Ref<PoolableParticle> particlePrefab;

  void Spawn();
  void Spawn(engine::Vector3 position);
};
