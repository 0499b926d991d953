#pragma once

#include "engine/core/Component.h"
#include "engine/core/Types.h"

namespace engine {
class OrbitalBody;
}

// Keeps an orbiting virtual camera (the menu and idle view) turning slowly at a constant rate, and
// its distance in step with the wave: the follow offset it was given frames a wave of size ratio 1
// and widens with the wave's scale beyond that, so a big wave never swallows the camera.
class CMOrbitalIdle : public engine::Component {
 public:
  bool _startOnAwake = false;
  engine::OrbitalBody* _orbitalCM = nullptr;  // the body stage of the virtual camera on this object

  static constexpr float kIdleInput = 0.05f;

  void Awake() override;
  void Update() override;
  // Puts the orbit back at its starting angle, the axis maximum.
  void StartOrbit();

 private:
  engine::Vector3 baseOffset_{0};
  bool hasBaseOffset_ = false;
};
