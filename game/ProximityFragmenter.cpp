#include "game/ProximityFragmenter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/fracture/Fracture.h"
#include "engine/fracture/FractureGroup.h"
#include "engine/fracture/FracturePiece.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/PlayerController.h"
#include "game/WorldLayers.h"

namespace {
constexpr float kDistanceBehindWave = 3;
}  // namespace

void ProximityFragmenter::Awake() {
  // Two colliders without a body never meet: the moving volume brings a kinematic one unless the
  // scene gave it a body already.
  if (!GetComponent<engine::Rigidbody>()) {
    auto* body = gameObject().AddComponent<engine::Rigidbody>();
    body->SetKinematic(true);
    body->SetUseGravity(false);
  }
}

void ProximityFragmenter::Start() { StartCoroutine(FindPlayerOneFrameLater()); }

engine::Coroutine ProximityFragmenter::FindPlayerOneFrameLater() {
  co_await engine::NextFrame();
  playerTransform = &PlayerController::Instance->transform();
}

void ProximityFragmenter::Update() {
  engine::Transform* player = playerTransform.Get();
  if (!player) return;
  transform().SetPosition(player->GetPosition() - engine::kForward * kDistanceBehindWave);
  engine::FracturePiece::SetMostFlying(MostFlyingPieces());
}

float ProximityFragmenter::PieceShare() {
  const PlayerController* wave = PlayerController::Instance.Get();
  if (!wave || wave->maxSize <= kNewWaveSize) return 1;
  return kNewWaveSize / wave->maxSize;
}

size_t ProximityFragmenter::MostFlyingPieces() {
  const auto most = static_cast<float>(engine::FracturePiece::kMostFlying);
  const auto limit = static_cast<size_t>(std::lround(most * std::sqrt(PieceShare())));
  return std::clamp(limit, kFewestFlying, engine::FracturePiece::kMostFlying);
}

void ProximityFragmenter::OnTriggerEnter(engine::Collider& other) {
  engine::GameObject& object = other.gameObject();
  if (!WorldLayers::IsWorldObject(object.layer)) return;
  if (auto* single = object.GetComponent<engine::Fracture>()) {
    if (!single->IsPrepared()) single->Prepare(PieceShare());
    return;
  }
  if (auto* group = object.GetComponent<engine::FractureGroup>(); group && !group->IsPrepared()) {
    group->Prepare(PieceShare());
  }
}
