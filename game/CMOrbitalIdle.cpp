/*
 * Awake caches the camera's orbital body, and Update writes the same small input to its horizontal
 * axis each frame. Update and StartOrbit both throw when no body was found.
 */
#include "game/CMOrbitalIdle.h"

#include "engine/core/GameObject.h"
#include "engine/vcam/OrbitalBody.h"
#include "engine/vcam/VirtualCamera.h"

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

void CMOrbitalIdle::Update() { Orbit(_orbitalCM).HorizontalAxis.InputAxisValue = kIdleInput; }
