#include "ui/SoundButton.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/GameObject.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

bool SoundButton::StoredSoundOn() { return engine::Settings::GetInt(kSettingKey, 1) != 0; }

void SoundButton::Start() {
  engine::AudioMixer::SetMuted(!StoredSoundOn());
  SetIcon();
  auto* button = GetComponent<engine::Button>();
  if (!button) throw engine::MissingReferenceError("SoundButton needs a Button on its object");
  button->onClick.AddListener(this, &SoundButton::ToggleSound);
}

void SoundButton::ToggleSound() {
  const bool on = engine::AudioMixer::IsMuted();
  engine::AudioMixer::SetMuted(!on);
  SetIcon();
  // Committed to the store at once, like every settings write.
  engine::Settings::SetInt(kSettingKey, on ? 1 : 0);
}

void SoundButton::SetIcon() { image->sprite = engine::AudioMixer::IsMuted() ? offSprite : onSprite; }
