#pragma once

#include "engine/core/Ref.h"
#include "engine/render/Animator.h"
#include "game/Obstacle.h"

// An obstacle that lashes out once: the first contact sets the animator trigger "Collision" of the
// animator on the same object; every later contact only shrinks the wave.
class Tentacles : public Obstacle {
 public:
  void Awake() override;
  void Collided() override;

 private:
  engine::Ref<engine::Animator> animator_;
};
