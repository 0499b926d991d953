#pragma once

#include "engine/core/Types.h"

namespace engine {

// Where a camera is, where it looks and its lens: what a virtual camera produces and the brain
// puts on the real camera.
struct CameraState {
  Vector3 position{0, 0, 0};
  Quaternion rotation{1, 0, 0, 0};
  float fieldOfView = 60.0f;  // vertical, degrees

  static CameraState Lerp(const CameraState& from, const CameraState& to, float t);
};

// The rotation whose forward (+z) points along direction, with up as close to `up` as it can be.
Quaternion LookRotation(const Vector3& direction, const Vector3& up = kUp);

}  // namespace engine
