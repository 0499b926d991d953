/*
 * OnGameStarting stores the wave's transform; Update then copies its z, and does nothing while
 * that reference is empty.
 */
#include "game/FollowPlayer.h"

#include "engine/core/GameObject.h"
#include "game/PlayerController.h"

void FollowPlayer::OnGameStarting() { playerTransform = &PlayerController::Instance->transform(); }

void FollowPlayer::Update() {
  const engine::Transform* wave = playerTransform.Get();
  if (!wave) return;
  engine::Vector3 position = transform().GetPosition();
  position.z = wave->GetPosition().z;
  transform().SetPosition(position);
}
