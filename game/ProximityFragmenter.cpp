#include "game/ProximityFragmenter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/fracture/Fracture.h"
#include "engine/fracture/FractureGroup.h"
#include "engine/fracture/FracturePiece.h"
#include "engine/physics/BoxCollider.h"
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
  // Instance is dereferenced here, so the wave must exist by the frame after Start.
  playerTransform = &PlayerController::Instance->transform();
}

void ProximityFragmenter::SetVolume(const engine::Vector3& size, const engine::Vector3& center) {
  if (!whole_) whole_ = GetComponent<engine::BoxCollider>();
  auto slab = [this](engine::Ref<engine::BoxCollider>& slot) {
    if (!slot) {
      slot = gameObject().AddComponent<engine::BoxCollider>();
      slot->SetTrigger(true);
    }
    return slot.Get();
  };
  if (!whole_) whole_ = slab(whole_);
  whole_->SetTrigger(true);
  whole_->SetSize(size);
  whole_->SetCenter(center);
  whole_->SetEnabled(true);
  wholeSteps_ = 2;  // the step after the next one's FixedUpdate puts it away
  const engine::Vector3 half = size * 0.5f;
  const float slabDepth = std::min(kSlabDepth, size.z);
  const float slabWidth = std::min(kSlabDepth, size.x * 0.5f);
  engine::BoxCollider* front = slab(front_);
  front->SetSize({size.x, size.y, slabDepth});
  front->SetCenter(center + engine::Vector3(0, 0, half.z - slabDepth * 0.5f));
  engine::BoxCollider* left = slab(left_);
  left->SetSize({slabWidth, size.y, size.z});
  left->SetCenter(center - engine::Vector3(half.x - slabWidth * 0.5f, 0, 0));
  engine::BoxCollider* right = slab(right_);
  right->SetSize({slabWidth, size.y, size.z});
  right->SetCenter(center + engine::Vector3(half.x - slabWidth * 0.5f, 0, 0));
}

void ProximityFragmenter::FixedUpdate() {
  if (wholeSteps_ > 0 && --wholeSteps_ == 0) {
    if (engine::BoxCollider* whole = whole_.Get()) whole->SetEnabled(false);
  }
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
