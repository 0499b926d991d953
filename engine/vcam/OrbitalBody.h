#pragma once

#include "engine/vcam/AxisState.h"
#include "engine/vcam/CameraBody.h"

namespace engine {

// Orbits the target: FollowOffset turned about the up axis by HorizontalAxis.Value degrees
// (positive turns forward towards right, seen from above).
class OrbitalBody : public CameraBody {
 public:
  AxisState HorizontalAxis;

  std::unique_ptr<CameraBody> Clone() const override { return std::make_unique<OrbitalBody>(*this); }
  void Advance(float deltaTime) override { HorizontalAxis.Update(deltaTime); }
  Vector3 DesiredPosition(const Transform& target) const override;
};

}  // namespace engine
