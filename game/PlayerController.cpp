#include "game/PlayerController.h"

#include <algorithm>
#include <cmath>
#include <variant>

#include "data/Extensions.h"
#include "data/Singleton.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/fracture/FractureBase.h"
#include "engine/mesh/Mesh.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"
#include "game/LevelManager.h"
#include "game/Pool.h"

namespace {
// A record's value as a real number, whichever kind the record is.
float RecordValue(const IncrementalDataBase& record) {
  return std::visit([](auto v) { return static_cast<float>(v); }, record.GetValue());
}

// The material instance every size and scroll step writes; missing when the scene gave no renderer.
engine::Material& Own(const std::shared_ptr<engine::Material>& material) {
  if (!material) throw engine::MissingReferenceError("PlayerController has no material (skinnedMeshRenderer unset)");
  return *material;
}
}  // namespace

void PlayerController::Awake() {
  Instance = this;
  ownRigidbody = GetComponent<engine::Rigidbody>();

  startScale = transform().GetLocalScale();
  if (engine::BoxCollider* box = boxColliderTrigger.Get()) {
    startBoxColliderScale = box->GetSize();
    startBoxColliderPosition = box->GetCenter();
  }
  if (engine::Transform* crest = topOfWaveTransform.Get()) startTopOfWavePosition = crest->GetLocalPosition();
  // Stored as differences so that start + difference * share gives the authored start at share 0
  // and the maximum at share 1. A start of 2 with a maximum of 6 gives 3 at share 0.25.
  colliderSizeDifference = maxColliderSize - startBoxColliderScale;
  colliderPositionDifference = maxColliderPosition - startBoxColliderPosition;
  topOfWavePositionDifference = maxTopOfWavePosition - startTopOfWavePosition;

  // Ends with this wave (OnDestroy), so after a reload the new wave is the only receiver.
  brokenObjectListener_ = engine::FractureBase::OnObjectBroken.AddListener(
      [this](engine::GameObject& broken) { OnElementDestroyed(broken); });

  ownTransform = &transform();
  isGrowingOnWater = Singleton<LevelManager>::Instance()->IsGrowingOnWater();
  if (isGrowingOnWater) {
    // On water the steady shrink is always the standard rate, whatever the scene says.
    waveDecreasingRatio = 10;
  } else {
    currentWaveDecreasingRatio = waveDecreasingRatio;
  }
  ownMaterial = skinnedMeshRenderer->GetMaterial();
}

void PlayerController::Start() { StartCoroutine(CompleteOneFrameLater()); }

void PlayerController::OnDestroy() {
  // The listener captures a raw this, so one left registered would call into a destroyed wave. An
  // id of 0 means nothing is registered.
  if (brokenObjectListener_) engine::FractureBase::OnObjectBroken.RemoveListener(brokenObjectListener_);
  brokenObjectListener_ = 0;
}

engine::Coroutine PlayerController::CompleteOneFrameLater() {
  co_await engine::NextFrame();
  meshCollider = gameObject().AddComponent<engine::MeshCollider>();
  meshCollider->SetTrigger(false);
  // The size must be read before UpdateWaveSize: until then currentSize is still its initial value
  // and the wave would be drawn at that.
  ApplySizeRecord();
  UpdateWaveSize();
  normalTexture = Own(ownMaterial).GetTexture(engine::Material::kBaseMap);
  StartCoroutine(RefreshCollider());
}

engine::Coroutine PlayerController::RefreshCollider() {
  while (!gameIsOver) {
    co_await engine::Seconds(kColliderRefreshPeriod);
    // The game can end during the wait, so the flag is tested again before the costly bake.
    if (gameIsOver) break;
    engine::MeshCollider* collider = meshCollider.Get();
    engine::SkinnedMeshRenderer* renderer = skinnedMeshRenderer.Get();
    if (!collider || !renderer) continue;
    // A wave whose shape has not changed since the last bake (at full size it keeps its shape)
    // keeps its collider: baking again would give the same points.
    const engine::Mesh* deformed = renderer->DrawnMesh();
    // Baking is skipped only if the collider still holds our baked mesh and the source is the same
    // mesh at the same version. The version catches a mesh deformed in place, whose pointer does
    // not change.
    if (deformed && bakedMesh_ && collider->GetMesh() == bakedMesh_ && deformed == bakedFrom_ &&
        deformed->Version() == bakedVersion_) {
      continue;
    }
    // One baked mesh, baked anew each time: the collider reshapes its hull in place, so the
    // refresh takes no memory once running.
    if (!bakedMesh_) bakedMesh_ = std::make_shared<engine::Mesh>("Wave (baked)");
    renderer->BakeMesh(*bakedMesh_);
    collider->SetMesh(bakedMesh_);
    bakedFrom_ = deformed;
    bakedVersion_ = deformed ? deformed->Version() : 0;
  }
}

void PlayerController::ApplySizeRecord() {
  // With the default multiplier 3, a value of 4 gives maxSize 112; the wave then starts at 112 on
  // land and at 12 on water.
  const float value = std::floor(RecordValue(*sizeIncrementalValue));
  maxSize = sizeLevelMultiplier * value + 100;
  currentSize = isGrowingOnWater ? sizeLevelMultiplier * value : maxSize;
}

void PlayerController::OnGameStarting() {
  canMove = true;
  // Adds to the base speed instead of recomputing it, so a second call would add the upgrade
  // twice. By default a value of 1.5 turns 10 into 13.
  speedBaseMultiplier += speedLevelMultiplier * RecordValue(*speedIncrementalValue);
  if (!isGrowingOnWater) isShrinking = true;
}

void PlayerController::OnGameEnding() { gameIsOver = true; }

void PlayerController::Update() {
  const float dt = engine::Time::DeltaTime();
  if (canMove) {
    engine::Transform& self = transform();
    self.SetPosition(self.GetPosition() + self.Forward() * (speedBaseMultiplier * (isInRushMode ? 2.0f : 1.0f) * dt));

    if (isGrowingOnWater) {
      if (isShrinking) {
        ReduceSize(dt * currentWaveDecreasingRatio);
        currentTimeBeforeGrowingAgain += dt;
        if (currentTimeBeforeGrowingAgain >= timeBeforeGrowingAgain) {
          isShrinking = false;
          onHurtShake.Invoke(false);
        }
      } else {
        currentSize = std::min(maxSize, currentSize + dt * waveGrowingRatio);
        UpdateWaveSize();
      }
    } else {
      if (onLand) {
        currentTimeOnLand += dt;
        if (currentTimeOnLand >= timeBeforeStoppingBeingOnLand) onLand = false;
      }
      if (isShrinking && !isInRushMode) ReduceSize(dt * currentWaveDecreasingRatio);
      if (isLongScreenshaking) {
        currentTimeBeforeStoppingScreenShake += dt;
        if (currentTimeBeforeStoppingScreenShake >= timeBeforeStoppingScreenShake) {
          onHurtShake.Invoke(false);
          isLongScreenshaking = false;
          currentWaveDecreasingRatio = waveDecreasingRatio;
        }
      }
    }

    UpdateComboTimeout(dt);
    UpdateRushMode(dt);
    ConsumeComboStep(dt);
  }

  // The water keeps flowing even while the wave waits; a big wave flows slower, but never below
  // 0.3 per second outside a rush.
  engine::Material& material = Own(ownMaterial);
  const engine::Vector2 offset = material.GetTextureOffset(engine::Material::kBaseMap);
  const float speed = std::max(1.0f - GetSizeRatio(), 0.3f) * dt * (isInRushMode ? 6.0f : 1.0f);
  material.SetTextureOffset(engine::Material::kBaseMap, {0, offset.y - speed});
}

void PlayerController::LateUpdate() {
  engine::Transform& self = transform();
  engine::Vector3 position = self.GetPosition();
  const float maxX = MaxAbsoluteX();
  if (std::abs(position.x) > maxX) {
    position.x = std::clamp(position.x, -maxX, maxX);
    self.SetPosition(position);
    // At the city's edge the wave runs along it: a heading still pointing out would only show
    // the camera the empty ground beyond, and a drag back inwards takes effect at once.
    engine::Vector3 euler = self.GetLocalEulerAngles();
    if (laneHalfWidth > 0 && WrapAngle(euler.y) * position.x > 0) {
      euler.y = 0;
      self.SetLocalEulerAngles(euler);
    }
  }
  if (engine::SkinnedMeshRenderer* renderer = skinnedMeshRenderer.Get()) {
    if (renderer->GetSharedMaterial() != ownMaterial) renderer->SetMaterial(ownMaterial);
  }
}

float PlayerController::WrapAngle(float degrees) {
  // fmod keeps the sign and leaves a value within one turn, so a single correction of 360 is
  // enough: 350 becomes -10, -350 becomes 10 and 725 becomes 5.
  float angle = std::fmod(degrees, 360.0f);
  if (angle > 180) angle -= 360;
  if (angle < -180) angle += 360;
  return angle;
}

void PlayerController::Rotate(engine::Vector2 delta) {
  engine::Transform& self = transform();
  engine::Vector3 euler = self.GetLocalEulerAngles();
  // Wrapping must come before clamping: a yaw of 350 would otherwise clamp to 45 instead of
  // counting as -10. From there a drag of 50 turns it 5 degrees, to -5.
  euler.y = std::clamp(WrapAngle(euler.y) + delta.x / kDragPerDegree, -kMaxYaw, kMaxYaw);
  self.SetLocalEulerAngles(euler);
}

float PlayerController::GetSizeRatio() const { return currentSize * currentSizeMultiplierRushMode / 100; }

float PlayerController::ShownRatio(float sizeRatio) {
  if (sizeRatio <= kFullGrowthRatio) return sizeRatio;
  return kFullGrowthRatio * std::pow(sizeRatio / kFullGrowthRatio, kLateGrowthPower);
}

float PlayerController::MaxAbsoluteX() const {
  if (laneHalfWidth <= 0) return kMaxAbsoluteX;
  const engine::BoxCollider* box = boxColliderTrigger.Get();
  const float halfWidth = box ? box->GetSize().x * transform().GetLocalScale().x / 2 : 0;
  return std::max(0.0f, laneHalfWidth - halfWidth);
}

engine::Transform* PlayerController::GetTopOfWavePosition() const { return topOfWaveTransform.Get(); }

engine::BoxCollider* PlayerController::GetMeshCollider() const { return boxColliderTrigger.Get(); }

void PlayerController::UpdateWaveSize() {
  if (gameIsOver) return;
  const float clamped = std::clamp(currentSize * currentSizeMultiplierRushMode, 0.0f, 100.0f);
  const float share = clamped / 100;
  if (!isInRushMode) Own(ownMaterial).SetTextureScale(engine::Material::kBaseMap, {share + 1, 2});
  if (engine::SkinnedMeshRenderer* renderer = skinnedMeshRenderer.Get()) renderer->SetBlendShapeWeight(0, clamped);
  if (engine::BoxCollider* box = boxColliderTrigger.Get()) {
    box->SetSize(startBoxColliderScale + colliderSizeDifference * share);
    box->SetCenter(startBoxColliderPosition + colliderPositionDifference * share);
  }
  if (engine::Transform* crest = topOfWaveTransform.Get()) {
    crest->SetLocalPosition(startTopOfWavePosition + topOfWavePositionDifference * share);
  }
  // The scale follows the unclamped ratio, so it keeps growing past size 100 (more slowly once big).
  transform().SetLocalScale(startScale + engine::Vector3(2 * GetShownRatio()));
}

void PlayerController::ReduceSize(float sizeReduction) {
  currentSize -= sizeReduction;
  UpdateWaveSize();
  if (currentSize > 0) return;
  canMove = false;
  Extensions::InvokeEvent(EventsKeys::OnPlayerDied);
  engine::Tween::Scale(transform(), 0, kDeathScaleDuration).SetEase(engine::Ease::OutQuad);
  onHurtShake.Invoke(false);
  gameIsOver = true;
}

void PlayerController::OnIncrementalValueBought(IncrementalDataBase* incrementalData) {
  // Upgrades are told apart by record name. Other records, or null, leave the size alone but still
  // show the effect.
  if (incrementalData && incrementalData->name == "Size") OnSizeIncrementalValueBought();
  if (engine::GameObject* effect = Pool::Instance->GetPooledObject("Upgrade")) {
    effect->transform().SetPosition(transform().GetPosition() + engine::Vector3(0, kUpgradeEffectHeight, 0));
    effect->SetActive(true);
  }
}

void PlayerController::OnSizeIncrementalValueBought() {
  // The record is read again: the bought value passed along is not what counts.
  ApplySizeRecord();
  // The purchase resets currentSize as well as maxSize, so on land the wave is full again at the
  // new maximum.
  UpdateWaveSize();
}
