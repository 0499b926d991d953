#pragma once

#include "engine/core/Component.h"

namespace engine {
class OrbitalBody;
}

// Keeps an orbiting virtual camera (the menu and idle view) turning slowly at a constant rate.
class CMOrbitalIdle : public engine::Component {
 public:
  bool _startOnAwake = false;
  engine::OrbitalBody* _orbitalCM = nullptr;  // the body stage of the virtual camera on this object

  static constexpr float kIdleInput = 0.05f;

  void Awake() override;
  void Update() override;
  // Puts the orbit back at its starting angle, the axis maximum.
  void StartOrbit();
};
