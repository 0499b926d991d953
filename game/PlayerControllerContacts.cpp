// The wave's contacts, combo and rush mode: what touching buildings, obstacles and land does, and
// the per-frame combo and rush steps that PlayerController::Update runs in order.
#include <algorithm>
#include <cstdint>

#include "data/Singleton.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/haptics/Haptics.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "game/Destroyable.h"
#include "game/GameManager.h"
#include "game/Obstacle.h"
#include "game/PlayerController.h"
#include "game/SwimingCharacter.h"
#include "game/UIManager.h"
#include "game/WorldLayers.h"

namespace {
// Added to currentSize at each combo step until maxSize caps it; three steps add 0.99.
constexpr float kComboStepSize = 0.33f;
// Serves as the first threshold and as the gap to the next one. The test is a strict greater-than,
// so from a threshold of 25 the 26th step starts the rush.
constexpr int kRushThresholdStep = 25;
// At 5 per second the full way from 1 to 2, or back, takes 0.2 s.
constexpr float kRushMultiplierRate = 5;  // per second, between 1 and 2
constexpr float kShortShakeIntensity = 1;
constexpr float kShortShakeDuration = 0.1f;
constexpr float kLandRewardPeriod = 0.25f;

constexpr float kBlinkInSeconds = 0.1f;
constexpr float kBlinkOutSeconds = 0.5f;

bool VibrationsOn() { return GameManager::playerStats && GameManager::playerStats->areVibrationsOn; }
}  // namespace

void PlayerController::PlaySound(const std::shared_ptr<engine::AudioClip>& clip) {
  engine::AudioSource* source = audioSource.Get();
  if (!clip || !source || !source->isActiveAndEnabled()) return;
  source->PlayOneShot(clip);
}

void PlayerController::OnTriggerEnter(engine::Collider& other) {
  if (!canMove) return;
  engine::GameObject& object = other.gameObject();
  if (object.layer == WorldLayers::kDestroyable) {
    SwimingCharacter* swimmer = object.GetComponent<SwimingCharacter>();
    if (swimmer && !swimmer->IsDestroyed()) {
      swimmer->Destroy();
      if (swimmer->MakeCameraShake()) {
        onImpactShake.Invoke(kShortShakeIntensity, kShortShakeDuration);
      }
      needToIncreaseCombo = true;
      PlayBreakSound();
    }
  }
  if (object.layer == WorldLayers::kObstacle) CollideWithObstacle(object);
}

void PlayerController::OnTriggerStay(engine::Collider& other) {
  if (canMove && other.gameObject().layer == WorldLayers::kObstacle) CollideWithObstacle(other.gameObject());
}

void PlayerController::OnCollisionEnter(const engine::Collision& collision) { OnSolidContact(collision); }

void PlayerController::OnCollisionStay(const engine::Collision& collision) { OnSolidContact(collision); }

void PlayerController::OnSolidContact(const engine::Collision& collision) {
  if (!canMove || !collision.gameObject || collision.gameObject->layer != WorldLayers::kLand) return;
  if (isGrowingOnWater) {
    CollideWithObstacle(*collision.gameObject);
  } else {
    OnBreakingLand();
  }
}

// Not gated by canMove: a building that breaks after the wave died still breaks (what it pays is
// GameManager::EarnCoins's call: nothing once the level end has banked the coins).
void PlayerController::OnElementDestroyed(engine::GameObject& rigid) {
  if (rigid.layer != WorldLayers::kDestroyable) return;
  Destroyable* destroyable = rigid.GetComponent<Destroyable>();
  if (!destroyable || destroyable->IsDestroyed()) return;
  destroyable->Destroy();
  if (destroyable->MakeCameraShake()) {
    onImpactShake.Invoke(kShortShakeIntensity, kShortShakeDuration);
  }
  needToIncreaseCombo = true;
  PlayBreakSound();
}

void PlayerController::PlayBreakSound() {
  // Twenty buildings in one frame make one crash, not twenty stacked ones.
  const int64_t frame = engine::Time::FrameCount();
  if (frame == lastBreakSoundFrame_) return;
  lastBreakSoundFrame_ = frame;
  PlaySound(breakSound);
}

// Also called by the land reward, so riding over land keeps the combo alive.
void PlayerController::ObstacleDestroyed() { needToIncreaseCombo = true; }

void PlayerController::CollideWithObstacle(engine::GameObject& other) {
  if (isInRushMode) return;
  currentTimeBeforeGrowingAgain = 0;
  currentTimeBeforeStoppingScreenShake = 0;
  isShrinking = true;
  onHurtShake.Invoke(true);
  isLongScreenshaking = true;
  if (Obstacle* obstacle = other.GetComponent<Obstacle>()) {
    currentWaveDecreasingRatio = obstacle->GetDecreaseSizeMultiplier();
    obstacle->Collided();
  } else {
    currentWaveDecreasingRatio = waveDecreasingRatio;
  }
  if (!isDamageBlinking) {
    isDamageBlinking = true;
    StartCoroutine(DamageBlink());
    PlaySound(hitSound);
  }
}

// Fades to red in 0.1 s, holds it 0.1 s, fades back in 0.5 s and waits another 0.5 s, so a lasting
// contact blinks about every 1.2 s.
engine::Coroutine PlayerController::DamageBlink() {
  engine::Material& material = *ownMaterial;
  const engine::Color start = material.GetColor(engine::Material::kEmissionColor);
  const engine::Color red = engine::Color::Red();
  material.EnableKeyword("_EMISSION");
  material.globalIlluminationFlags = engine::MaterialGlobalIlluminationFlags::RealtimeEmissive;

  float timer = 0;
  while (true) {
    // Capping the timer makes the last blend factor exactly 1, so the fade ends on the full colour
    // however long the frame was.
    timer = std::min(timer + engine::Time::DeltaTime(), kBlinkInSeconds);
    material.SetColor(engine::Material::kEmissionColor, engine::Color::Lerp(start, red, timer / kBlinkInSeconds));
    if (timer >= kBlinkInSeconds) break;
    co_await engine::EndOfFrame();
  }
  co_await engine::Seconds(kBlinkInSeconds);

  timer = 0;
  while (true) {
    timer = std::min(timer + engine::Time::DeltaTime(), kBlinkOutSeconds);
    material.SetColor(engine::Material::kEmissionColor, engine::Color::Lerp(red, start, timer / kBlinkOutSeconds));
    if (timer >= kBlinkOutSeconds) break;
    co_await engine::EndOfFrame();
  }
  // The colour is already restored; this pause only delays the next blink and hit sound.
  co_await engine::Seconds(kBlinkOutSeconds);
  isDamageBlinking = false;
}

// Each land contact renews onLand and zeroes the time on land, which keeps the reward loop going.
void PlayerController::OnBreakingLand() {
  onLand = true;
  currentTimeOnLand = 0;
  // Without this check every contact callback would start another loop and the coins would
  // multiply.
  if (!engine::Runtime::Current().Scheduler().IsRunning(onLandCoroutine))
    onLandCoroutine = StartCoroutine(OnLandReward());
}

engine::Coroutine PlayerController::OnLandReward() {
  while (onLand) {
    Singleton<GameManager>::Instance()->EarnCoins(1);
    ObstacleDestroyed();
    PlaySound(coinSound);
    co_await engine::Seconds(kLandRewardPeriod);
    if (VibrationsOn()) engine::Haptics::Light();
  }
  onLandCoroutine = {};
}

// Frame step: the combo expires after timeToResetCombo without a step.
void PlayerController::UpdateComboTimeout(float dt) {
  if (currentCombo <= 0) return;
  currentComboResetTime += dt;
  if (currentComboResetTime < timeToResetCombo) return;
  currentCombo = 0;
  // StopRushMode may have raised the threshold above 25; a lost combo starts again from the base
  // value.
  amountComboForRushMode = kRushThresholdStep;
  Singleton<UIManager>::Instance()->ResetCombo();
}

// Frame step: the rush timer, and the rush multiplier rising during a rush and falling after it.
void PlayerController::UpdateRushMode(float dt) {
  if (isInRushMode) {
    currentRushModeTime += dt;
    if (currentRushModeTime >= rushModeDuration) {
      StopRushMode();
    } else {
      currentSizeMultiplierRushMode = std::clamp(currentSizeMultiplierRushMode + kRushMultiplierRate * dt, 1.0f, 2.0f);
      UpdateWaveSize();
    }
  } else {
    currentSizeMultiplierRushMode = std::clamp(currentSizeMultiplierRushMode - kRushMultiplierRate * dt, 1.0f, 2.0f);
    currentTimeSinceRush += dt;
  }
}

// Frame step: at most one combo step per frame, whatever broke during it, and at most
// kComboStepsPerSecond a second: each step adds size, so with one step a frame a wave drawn at 240
// frames a second grew four times as fast as at 60 and a grown one never shrank. The frame time
// earns credit for the next step (at most two banked while nothing breaks); a step that must wait
// keeps its flag for a later frame. A little slack keeps a display at 60 Hz, whose frame times
// jitter around 1/60 s, at a step every frame.
void PlayerController::ConsumeComboStep(float dt) {
  comboStepCredit_ = std::min(2.0f, comboStepCredit_ + dt * kComboStepsPerSecond);
  if (!needToIncreaseCombo || comboStepCredit_ < 0.9f) return;
  comboStepCredit_ -= 1;
  needToIncreaseCombo = false;
  currentComboResetTime = 0;
  ++currentCombo;
  currentSize = std::min(currentSize + kComboStepSize, maxSize);
  UpdateWaveSize();
  Singleton<UIManager>::Instance()->UpgradeCombo(currentCombo);
  if (!isInRushMode && currentCombo > amountComboForRushMode && currentTimeSinceRush >= timeBetweenRushes) {
    ActivateRushMode();
  }
}

// Swaps the wave to the rainbow look with emission off. StopRushMode reverses each material
// change, so a property added here needs its counterpart there.
void PlayerController::ActivateRushMode() {
  isInRushMode = true;
  currentRushModeTime = 0;
  engine::Material& material = *ownMaterial;
  material.DisableKeyword("_EMISSION");
  material.globalIlluminationFlags = engine::MaterialGlobalIlluminationFlags::EmissiveIsBlack;
  material.SetTexture(engine::Material::kBaseMap, rainbowTexture);
  material.SetTextureScale(engine::Material::kBaseMap, {4, 4});
  material.SetTexture(engine::Material::kEmissionMap, nullptr);
  speedlines->Play();
  PlaySound(rushStartSound);
}

void PlayerController::StopRushMode() {
  isInRushMode = false;
  currentTimeSinceRush = 0;
  amountComboForRushMode = currentCombo + kRushThresholdStep;
  engine::Material& material = *ownMaterial;
  material.EnableKeyword("_EMISSION");
  material.globalIlluminationFlags = engine::MaterialGlobalIlluminationFlags::RealtimeEmissive;
  material.SetTexture(engine::Material::kBaseMap, normalTexture);
  material.SetTextureScale(engine::Material::kBaseMap, {2, 2});
  material.SetTexture(engine::Material::kEmissionMap, emissionMap);
  speedlines->Stop();
}
