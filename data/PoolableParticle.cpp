/*
 * Collects the particle systems on enable, then polls them in LateUpdate and releases the object
 * once none is alive.
 */
#include "data/PoolableParticle.h"

#include "data/ToviPool.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"

void PoolableParticle::OnEnable() {
  systems_.clear();
  gameObject().GetComponentsInChildren<engine::ParticleSystem>(systems_);
}

bool PoolableParticle::AnyAlive() {
  for (engine::ParticleSystem* system : systems_) {
    if (system->IsAlive()) return true;
  }
  return false;
}

void PoolableParticle::LateUpdate() {
  // With no systems at all AnyAlive is false, so the object is released at its first LateUpdate.
  if (!AnyAlive()) ToviPool::Release(gameObject());
}
