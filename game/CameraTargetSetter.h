#pragma once

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"

// Binds the virtual camera on its object to the wave at the end of the first frame (the wave
// exists by then): follow and look-at targets as set, and with earlySet the camera is put in place
// at once instead of blending in.
class CameraTargetSetter : public engine::Component {
 public:
  bool setFollow = false;
  bool setLookAt = false;
  bool earlySet = false;

  void Start() override;

 private:
  engine::Coroutine Bind();
};
