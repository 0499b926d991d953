/*
 * Runs a swimmer through three phases. Patrol loops as a coroutine that starts tweens; Destroy
 * ends it and hands the motion to Update, which carries the swimmer to a spot on the wave; after
 * timeToDrown, Update starts Sink, which lowers and deactivates it. startingPosition changes
 * meaning on the way: a world position during the patrol, a position local to the wave after the
 * catch.
 */
#include "game/SwimingCharacter.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/PlayerController.h"

namespace {
constexpr float kPatrolDistance = 5;
// Used for both the tween and the wait beside it, so the swimming animation stops as the move
// ends.
constexpr float kPatrolMoveSeconds = 5;
constexpr float kPatrolRestSeconds = 2;
constexpr float kSinkDepth = -2;
constexpr float kSinkSeconds = 0.75f;
}  // namespace

void SwimingCharacter::Start() {
  ownAnimator = gameObject().GetComponentInChildren<engine::Animator>();
  startingPosition = transform().GetPosition();
  if (shouldMove) movingCoroutine = StartCoroutine(Patrol());
}

void SwimingCharacter::SetMoving(bool moving) {
  if (ownAnimator) ownAnimator->SetBool("IsMoving", moving);
}

engine::Coroutine SwimingCharacter::Patrol() {
  engine::Transform& own = transform();
  while (true) {
    SetMoving(true);
    // Both targets are taken from the fixed anchor, not from the current position, so laps do not
    // drift.
    patrolMove_ = engine::Tween::Move(own, startingPosition + own.Forward() * kPatrolDistance, kPatrolMoveSeconds)
                      .SetId(kPatrolTweenId);
    co_await engine::Seconds(kPatrolMoveSeconds);
    SetMoving(false);
    co_await engine::Seconds(kPatrolRestSeconds);

    own.Rotate({0, 180, 0}, engine::Space::Self);
    SetMoving(true);
    patrolMove_ = engine::Tween::Move(own, startingPosition, kPatrolMoveSeconds).SetId(kPatrolTweenId);
    co_await engine::Seconds(kPatrolMoveSeconds);
    SetMoving(false);
    co_await engine::Seconds(kPatrolRestSeconds);
    // The second half turn restores the first heading, so Forward points outward again for the
    // next lap.
    own.Rotate({0, 180, 0}, engine::Space::Self);
  }
}

void SwimingCharacter::Destroy() {
  if (isDestroyed) return;
  Destroyable::Destroy();
  isDrowning = true;
  // The coroutine goes first; left running, it would start another patrol move after the current
  // one was killed.
  StopCoroutine(movingCoroutine);
  movingCoroutine = {};
  // Only this swimmer's move: the others keep patrolling.
  patrolMove_.Kill();
  if (ownAnimator) ownAnimator->SetTrigger("Drowning");

  targetTransform = PlayerController::Instance->GetTopOfWavePosition();
  // Keeps the world position while changing parent. The local position must be read after this, as
  // it is then relative to the crest.
  transform().SetParent(targetTransform.Get(), true);
  const engine::Vector3 r = engine::Random::InsideUnitSphere();
  startingPosition = transform().GetLocalPosition();
  // The random point lies within a unit sphere, so x and z land within 0.2 of the crest's centre
  // and swimmers spread out.
  endingPosition = {r.x / 5, -0.15f, r.z / 5};
}

void SwimingCharacter::Update() {
  if (!isDrowning) return;
  const float dt = engine::Time::DeltaTime();
  currentTimeToDrown += dt;
  if (currentTimeToDrown >= timeToDrown) {
    isDrowning = false;
    StartCoroutine(Sink());
    return;
  }
  currentTimeToReachTarget = std::min(timeToReachTarget, currentTimeToReachTarget + dt);
  // With the default of 0.5 s the factor is 0.5 after 0.25 s and 1 at 0.5 s, which leaves 0.25 s
  // of riding before the sinking starts.
  const float t = std::clamp(currentTimeToReachTarget * 2, 0.0f, 1.0f);
  transform().SetLocalPosition(glm::mix(startingPosition, endingPosition, t));
}

engine::Coroutine SwimingCharacter::Sink() {
  // Still a child of the crest, the swimmer sinks relative to the moving wave; it is detached only
  // afterwards.
  engine::Tween::LocalMoveY(transform(), kSinkDepth, kSinkSeconds).SetEase(engine::Ease::InQuad);
  co_await engine::Seconds(kSinkSeconds);
  transform().SetParent(nullptr, true);
  gameObject().SetActive(false);
}
