#pragma once

#include "data/Singleton.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"
#include "engine/core/Types.h"

namespace engine {
class CameraBody;
class NoiseStage;
class VirtualCamera;
}  // namespace engine

class PlayerController;

// The in-game camera: leans back as the wave grows (the follow offset goes from startOffset
// towards endOffset, and beyond, with the size ratio the wave shows) and shakes, briefly on impacts and
// with a 0.2 s ramp in and out while the wave is hurt. Runs after all updates, so it sees the
// wave of the current frame.
class CameraManager : public Singleton<CameraManager> {
 public:
  engine::Ref<engine::VirtualCamera> inGameCM;
  engine::Vector3 startOffset{0};  // follow offset for small waves
  engine::Vector3 endOffset{0};    // follow offset at size ratio 1
  engine::Vector3 offsetDifference{0};
  float minRatioToMove = 0.3f;  // up to this ratio the offset stays at startOffset
  // The stages of inGameCM, fetched at start-up (they live as long as the virtual camera).
  engine::CameraBody* inGameCMTransposer = nullptr;
  engine::NoiseStage* inGameCMmultiChannelPerlin = nullptr;
  engine::Ref<PlayerController> playerController;
  bool gameIsOver = true;  // until start-up completes, and again after the level end

  // Long Shaking
  bool isLongShaking = false;
  float shakingAmplitude = 0.75f;
  float timeToReachShakingTarget = 0.2f;
  float currentTimeForLongShaking = 0;
  float shakingTargetValue = 0;
  float currentStartShakingValue = 0;

  // Short Shaking
  float startingIntensity = 0;
  float shakeTimer = 0;
  float currentShakeTimer = 0;  // -1 once cancelled

  static constexpr float kOffsetFollowRate = 50;

  void Start() override;
  void LateUpdate() override;

  // A short shake at `intensity` for `duration` seconds, ignored during a long shake.
  void ShakeCamera(float intensity, float duration);
  // Ramps the long shake in or out; ignored before start-up and after the level end.
  void LongShakeCamera(bool shouldBeShaking);
  // Level-end handler: the long shake fades out and the offset freezes.
  void OnGameEnding();

  // The follow offset the camera heads for at this size ratio (not clamped beyond endOffset).
  engine::Vector3 TargetOffset(float sizeRatio) const;

  // Lets the virtual cameras' lens reach the real camera: the scene's brain copies the live field
  // of view to the camera on its object, unless it already has an update hook.
  static void ConnectLens();

 private:
  engine::Coroutine StartUp();
  float Amplitude() const;
  void SetAmplitude(float gain);
  bool started_ = false;
};

// Spherical interpolation of two vectors: the direction turns along the arc, the length changes
// linearly.
engine::Vector3 SlerpVector(const engine::Vector3& from, const engine::Vector3& to, float t);
