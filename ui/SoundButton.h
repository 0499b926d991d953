#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class UiTexture;
}  // namespace engine

// The sound toggle, beside the vibrations one. Its icon shows the setting, a press flips it: the
// mixer's mute (every sound and the music) and the stored UsingSound (0 off, anything else on; a
// store without it is on, so sound is on for a first launch and for saves older than the toggle).
// Its object carries the button it listens to.
class SoundButton : public engine::Component {
 public:
  static constexpr const char* kSettingKey = "UsingSound";

  std::shared_ptr<engine::UiTexture> onSprite;
  std::shared_ptr<engine::UiTexture> offSprite;
  engine::Ref<engine::Image> image;

  // Applies the stored setting at once (before the first frame is heard) and hooks the press.
  void Start() override;

  void ToggleSound();
  void SetIcon();

  static bool StoredSoundOn();
};
