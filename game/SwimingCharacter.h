#pragma once

#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "engine/tween/Tween.h"
#include "game/Destroyable.h"

// A swimmer: a destroyable that may patrol back and forth (5 units out, 5 back, a 2 s rest at each
// end) and that the wave catches instead of breaking: it pays like any destroyable, rides the
// crest of the wave for 0.75 s, sinks for 0.75 s and is gone.
class SwimingCharacter : public Destroyable {
 public:
  static constexpr int kPatrolTweenId = 1000;

  bool shouldMove = false;
  engine::Ref<engine::Animator> ownAnimator;  // parameters "IsMoving" (bool) and "Drowning" (trigger)
  engine::CoroutineHandle movingCoroutine;
  engine::Vector3 startingPosition{0, 0, 0};  // patrol anchor; at the catch, the start on the crest
  engine::Vector3 endingPosition{0, 0, 0};    // the spot on the crest
  bool isDrowning = false;
  engine::Ref<engine::Transform> targetTransform;
  float timeToReachTarget = 0.5f;
  float currentTimeToReachTarget = 0;
  float timeToDrown = 0.75f;
  float currentTimeToDrown = 0;

  void Start() override;
  void Update() override;
  // The catch; a second call does nothing.
  void Destroy() override;

 private:
  engine::Coroutine Patrol();
  engine::Coroutine Sink();
  void SetMoving(bool moving);

  engine::Tweener patrolMove_;
};
