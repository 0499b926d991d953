#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class UiTexture;
}  // namespace engine

// The vibrations toggle. Its icon shows the setting, a press flips it; the setting lives in three
// places that change together: the haptics switch, the game's vibration gate and the stored
// UsingVibrations (1 on, anything else off). Its object carries the button it listens to.
class VibrationButton : public engine::Component {
 public:
  std::shared_ptr<engine::UiTexture> onSprite;
  std::shared_ptr<engine::UiTexture> offSprite;
  engine::Ref<engine::Image> image;

  void Start() override;

  // Applies the stored setting and hooks the press handler (one frame after start).
  void SetVibration();
  void ToggleVibration();
  void SetIcon();

 private:
  engine::Coroutine SetUpOneFrameLater();
  void ApplyGate(bool on);
};
