/*
 * The overload without arguments passes the spawner's own position; both request the effect with
 * the identity rotation.
 */
#include "game/ParticleSpawner.h"

#include "data/PoolableParticle.h"
#include "data/ToviPool.h"
#include "engine/core/GameObject.h"

void ParticleSpawner::Spawn() { Spawn(transform().GetPosition()); }

void ParticleSpawner::Spawn(engine::Vector3 position) {
  ToviPool::Spawn(particlePrefab->gameObject(), position, engine::Quaternion(1, 0, 0, 0), &transform());
}
