#pragma once

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"

namespace engine {
class Slider;
}
class PlayerController;

// The progress bar of the running level: empty where a stretch begins, full at the next golden
// building. Passing the building starts the next stretch at once from the wave's z, and asking the
// level for that next building is what spawns the zones ahead.
class ProgressionSlider : public engine::Component {
 public:
  engine::Ref<engine::Slider> slider;
  engine::Ref<PlayerController> playerController;  // taken one frame after start
  float startPosition = 0;                         // world z where the stretch began
  float endPosition = 0;                           // world z of the next golden building
  float targetValue = 0;                           // the wave's z at the last update

  void Start() override;
  void Update() override;

  void PrepareNextSlider();
  void UpdateValue();

 private:
  engine::Coroutine SetUpOneFrameLater();
};
