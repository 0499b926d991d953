#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/ParticleSystem.h"

// The end-of-level confetti: moved under the wave at ground height and played.
class Confettis : public engine::Component {
 public:
  std::vector<engine::Ref<engine::ParticleSystem>> confettis;
  // Where the wave is; the scene wires the wave's transform.
  engine::Ref<engine::Transform> wave;

  // Moves this object to (wave x, 0, wave z), then plays every system in list order.
  void OnWinning();
};
