#include "game/WorldDeactivator.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/PlayerController.h"
#include "game/WorldLayers.h"

void WorldDeactivator::Awake() {
  if (!GetComponent<engine::Rigidbody>()) {
    auto* body = gameObject().AddComponent<engine::Rigidbody>();
    body->SetKinematic(true);
    body->SetUseGravity(false);
  }
}

void WorldDeactivator::Start() { StartCoroutine(CachePlayerOneFrameLater()); }

engine::Coroutine WorldDeactivator::CachePlayerOneFrameLater() {
  co_await engine::NextFrame();
  if (PlayerController* wave = PlayerController::Instance.Get()) playerControllerTransform = &wave->transform();
}

void WorldDeactivator::Update() {
  if (const engine::Transform* wave = playerControllerTransform.Get()) {
    // With the player at z = 250 the trigger sits at z = 150, sharing the player's x and y.
    transform().SetPosition(wave->GetPosition() - engine::Vector3(0, 0, kDistanceBehind));
  }
}

void WorldDeactivator::OnTriggerEnter(engine::Collider& other) {
  engine::GameObject& object = other.gameObject();
  if (WorldLayers::IsWorldObject(object.layer)) {
    object.SetActive(false);
  }
}
