#include "game/Destroyable.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/haptics/Haptics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/GameManager.h"
#include "game/PlayerController.h"
#include "game/Pool.h"
#include "game/UIPool.h"

void Destroyable::Destroy() {
  isDestroyed = true;

  Singleton<GameManager>::Instance()->EarnCoins(amountCoinsRewarded);

  // The "+1" popup is placed over the building but left inactive, so its show does not play. A
  // scene without an interface pool has no popup to place; the destruction goes on.
  UIPool* interfacePool = UIPool::Instance.Get();
  if (engine::GameObject* plusOne = interfacePool ? interfacePool->GetPooledObject("PlusOne") : nullptr) {
    plusOne->transform().SetPosition(transform().GetPosition() + engine::kUp);
  }

  if (shouldBeTakenByWave) Fling();
  if (shouldExplode) Explode();
  if (GameManager::playerStats && GameManager::playerStats->areVibrationsOn) engine::Haptics::Light();
}

void Destroyable::Fling() {
  // A trigger no longer blocks the wave; with mass 1 the impulses are the velocities gained.
  GetComponent<engine::SphereCollider>()->SetTrigger(true);
  engine::Rigidbody* body = GetComponent<engine::Rigidbody>();
  body->SetMass(1);
  const engine::Vector3 waveForward = PlayerController::Instance->transform().Forward();
  body->AddForce(engine::kUp * 7.5f - waveForward * 2.0f, engine::ForceMode::Impulse);
  body->AddRelativeTorque(transform().Up() * 7.5f - waveForward * 2.0f, engine::ForceMode::Impulse);
}

void Destroyable::Explode() {
  // "Fire_explosion_{0}", made on the stack: the name is too long for a string without the heap.
  constexpr std::string_view kPrefix = "Fire_explosion_";
  char name[48];
  std::copy(kPrefix.begin(), kPrefix.end(), name);
  char* end = std::to_chars(name + kPrefix.size(), name + sizeof(name), explosionID).ptr;
  engine::GameObject* explosion = Pool::Instance->GetPooledObject(std::string_view(name, end - name));
  if (!explosion) return;  // no such effect pooled: the destruction goes on without it
  const engine::Vector3 at = transform().GetPosition();
  explosion->transform().SetPosition({at.x, explosionYOffset, at.z});
  explosion->SetActive(true);
}
