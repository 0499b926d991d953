#include "game/CMOrbitalIdle.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/vcam/OrbitalBody.h"
#include "engine/vcam/VirtualCamera.h"
#include "game/PlayerController.h"

namespace {
engine::OrbitalBody& Orbit(engine::OrbitalBody* body) {
  if (!body) throw engine::MissingReferenceError("CMOrbitalIdle needs a virtual camera with an orbital body");
  return *body;
}
}  // namespace

void CMOrbitalIdle::Awake() {
  if (auto* camera = GetComponent<engine::VirtualCamera>()) _orbitalCM = camera->GetBody<engine::OrbitalBody>();
  // Must follow the lookup, since StartOrbit uses the cached body.
  if (_startOnAwake) StartOrbit();
}

void CMOrbitalIdle::StartOrbit() {
  engine::AxisState& axis = Orbit(_orbitalCM).HorizontalAxis;
  axis.Value = axis.MaxValue;
}

void CMOrbitalIdle::Update() {
  engine::OrbitalBody& orbit = Orbit(_orbitalCM);
  orbit.HorizontalAxis.InputAxisValue = kIdleInput;
  if (!hasBaseOffset_) {
    baseOffset_ = orbit.FollowOffset;
    hasBaseOffset_ = true;
  }
  const PlayerController* wave = PlayerController::Instance.Get();
  if (!wave) return;
  const float scaleAtRatioOne = wave->startScale.x + 2;
  const float reach = scaleAtRatioOne > 0 ? wave->transform().GetLocalScale().x / scaleAtRatioOne : 1;
  orbit.FollowOffset = baseOffset_ * std::max(1.0f, reach);
}
