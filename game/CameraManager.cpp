#include "game/CameraManager.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/vcam/CameraBody.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/NoiseStage.h"
#include "engine/vcam/VirtualCamera.h"
#include "game/PlayerController.h"

engine::Vector3 SlerpVector(const engine::Vector3& from, const engine::Vector3& to, float t) {
  const float fromLength = glm::length(from);
  const float toLength = glm::length(to);
  const float length = fromLength + (toLength - fromLength) * t;
  // A near-zero vector has no usable direction, so the blend is linear.
  if (fromLength < 1e-6f || toLength < 1e-6f) return from + (to - from) * t;
  const engine::Vector3 a = from / fromLength;
  const engine::Vector3 b = to / toLength;
  const float cosine = std::clamp(glm::dot(a, b), -1.0f, 1.0f);
  const float angle = std::acos(cosine);
  // Nearly parallel directions give a cross product too short to normalise, so the direction is
  // blended linearly instead.
  if (angle < 1e-5f) return glm::normalize(a + (b - a) * t) * length;
  engine::Vector3 axis = glm::cross(a, b);
  if (glm::length(axis) < 1e-6f) {
    // Opposite directions: any perpendicular serves as the arc's axis.
    axis = glm::cross(a, std::abs(a.x) < 0.9f ? engine::Vector3(1, 0, 0) : engine::Vector3(0, 1, 0));
  }
  const engine::Quaternion turn = glm::angleAxis(angle * t, glm::normalize(axis));
  return (turn * a) * length;
}

void CameraManager::Start() { StartCoroutine(StartUp()); }

engine::Coroutine CameraManager::StartUp() {
  offsetDifference = endOffset - startOffset;
  if (engine::VirtualCamera* camera = inGameCM.Get()) {
    inGameCMTransposer = camera->GetBody();
    const bool hadNoise = camera->GetNoise() != nullptr;
    inGameCMmultiChannelPerlin = &camera->AddNoise();
    // A stage made here starts still; the shake ramps set its gain from now on.
    if (!hadNoise) inGameCMmultiChannelPerlin->AmplitudeGain = 0;
  }
  ConnectLens();
  co_await engine::EndOfFrame();
  playerController = PlayerController::Instance;
  gameIsOver = false;
  started_ = true;
}

void CameraManager::ConnectLens() {
  engine::CameraBrain* brain = engine::FindFirstObjectOfType<engine::CameraBrain>();
  // An existing hook is kept, which also makes repeated calls from several components harmless.
  if (!brain || brain->OnCameraUpdated) return;
  brain->OnCameraUpdated = [](engine::CameraBrain& b, const engine::CameraState& state) {
    if (auto* camera = b.GetComponent<engine::Camera>()) camera->fieldOfView = state.fieldOfView;
  };
}

engine::Vector3 CameraManager::TargetOffset(float sizeRatio) const {
  // With the default 0.3, a ratio of 0.65 gives (0.65 - 0.3) / 0.7 = 0.5, half the way; a ratio of
  // 1.7 gives twice the difference. minRatioToMove must stay below 1.
  if (sizeRatio <= minRatioToMove) return startOffset;
  return startOffset + offsetDifference * ((sizeRatio - minRatioToMove) / (1 - minRatioToMove));
}

float CameraManager::Amplitude() const {
  return inGameCMmultiChannelPerlin && inGameCM ? inGameCMmultiChannelPerlin->AmplitudeGain : 0;
}

void CameraManager::SetAmplitude(float gain) {
  if (inGameCMmultiChannelPerlin && inGameCM) inGameCMmultiChannelPerlin->AmplitudeGain = gain;
}

void CameraManager::LateUpdate() {
  if (!started_) return;
  const float dt = engine::Time::DeltaTime();
  if (!gameIsOver && inGameCMTransposer && inGameCM) {
    const engine::Vector3 target = TargetOffset(playerController->GetShownRatio());
    inGameCMTransposer->FollowOffset =
        SlerpVector(inGameCMTransposer->FollowOffset, target, std::min(dt * kOffsetFollowRate, 1.0f));
  }

  if (currentTimeForLongShaking < timeToReachShakingTarget) {
    currentTimeForLongShaking += dt;
    const float t = std::min(currentTimeForLongShaking / timeToReachShakingTarget, 1.0f);
    const float gain = currentStartShakingValue + (shakingTargetValue - currentStartShakingValue) * t;
    SetAmplitude(std::clamp(gain, 0.0f, shakingAmplitude));
  } else if (currentShakeTimer > 0) {
    currentShakeTimer -= dt;
    if (currentShakeTimer <= 0) {
      currentShakeTimer = 0;
      SetAmplitude(0);
    }
  }
}

void CameraManager::ShakeCamera(float intensity, float duration) {
  if (isLongShaking) return;
  startingIntensity = intensity;
  SetAmplitude(intensity);
  shakeTimer = duration;
  currentShakeTimer = duration;
}

void CameraManager::LongShakeCamera(bool shouldBeShaking) {
  if (gameIsOver || isLongShaking == shouldBeShaking) return;
  // Cancels the short shake, whose expiry would otherwise set the gain to 0 in the middle of the
  // long one.
  currentShakeTimer = -1;
  isLongShaking = shouldBeShaking;
  currentTimeForLongShaking = 0;
  // Ramping from the present gain avoids a jump when reversed midway: switched off at 0.3, it
  // falls from 0.3 to 0.
  currentStartShakingValue = Amplitude();
  shakingTargetValue = shouldBeShaking ? shakingAmplitude : 0;
}

void CameraManager::OnGameEnding() {
  // Has to come before the flag is set, because LongShakeCamera returns early once the game is
  // over.
  LongShakeCamera(false);
  gameIsOver = true;
}
