#include "game/CMOrbitalIdle.h"

#include <algorithm>

#include <glm/geometric.hpp>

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
  if (_orbitalCM) authoredOffset_ = _orbitalCM->FollowOffset;
  if (_startOnAwake) StartOrbit();
}

void CMOrbitalIdle::StartOrbit() {
  engine::AxisState& axis = Orbit(_orbitalCM).HorizontalAxis;
  axis.Value = axis.MaxValue;
}

void CMOrbitalIdle::Update() {
  engine::OrbitalBody& orbit = Orbit(_orbitalCM);
  orbit.HorizontalAxis.InputAxisValue = kIdleInput;
  const float authoredDistance = glm::length(authoredOffset_);
  if (const PlayerController* framed = wave.Get(); framed && authoredDistance > 0) {
    const float growth = framed->transform().GetLocalScale().x / framed->ScaleAt(1).x;
    const float distance = std::min(authoredDistance * std::max(growth, 1.0f), std::max(maxDistance, authoredDistance));
    orbit.FollowOffset = authoredOffset_ * (distance / authoredDistance);
  }
}
