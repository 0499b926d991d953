// The wave's contacts, combo and rush mode: what touching buildings, obstacles and land does, and
// the per-frame combo and rush steps that PlayerController::Update runs in order.
#include "engine/physics/Collision.h"
#include "game/PlayerController.h"

void PlayerController::OnTriggerEnter(engine::Collider& /*other*/) {}

void PlayerController::OnTriggerStay(engine::Collider& /*other*/) {}

void PlayerController::OnCollisionEnter(const engine::Collision& /*collision*/) {}

void PlayerController::OnCollisionStay(const engine::Collision& /*collision*/) {}

void PlayerController::OnElementDestroyed(engine::GameObject& /*rigid*/) {}

void PlayerController::ObstacleDestroyed() { needToIncreaseCombo = true; }

// Frame step: the combo expires after timeToResetCombo without a step.
void PlayerController::UpdateComboTimeout(float /*dt*/) {}

// Frame step: the rush timer, and the rush multiplier rising during a rush and falling after it.
void PlayerController::UpdateRushMode(float /*dt*/) {}

// Frame step: at most one combo step per frame, whatever broke during it.
void PlayerController::ConsumeComboStep() {}
