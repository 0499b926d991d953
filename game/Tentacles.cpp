/*
 * Passes the first contact to the animator and ignores the repeats that come while the wave stays
 * in touch.
 */
#include "game/Tentacles.h"

#include "engine/core/GameObject.h"

void Tentacles::Awake() { animator_ = GetComponent<engine::Animator>(); }

void Tentacles::Collided() {
  if (currentlyCollided) return;
  currentlyCollided = true;
  animator_->SetTrigger("Collision");
}
