#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Types.h"

namespace engine {
class OrbitalBody;
}

class PlayerController;

// Keeps an orbiting virtual camera (the menu and idle view) turning slowly at a constant rate.
// With a wave to frame, the orbit's offset (authored for a wave of size 100) grows with a bigger
// wave, so that an upgraded wave never swallows the camera, up to maxDistance (where the fog
// would hide the wave).
class CMOrbitalIdle : public engine::Component {
 public:
  bool _startOnAwake = false;
  engine::OrbitalBody* _orbitalCM = nullptr;  // the body stage of the virtual camera on this object
  engine::Ref<PlayerController> wave;
  float maxDistance = 1e9f;

  static constexpr float kIdleInput = 0.05f;

  void Awake() override;
  void Update() override;
  // Puts the orbit back at its starting angle, the axis maximum.
  void StartOrbit();

 private:
  engine::Vector3 authoredOffset_{0};
};
