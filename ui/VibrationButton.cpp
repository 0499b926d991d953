/*
 * Applies the stored vibration setting one frame after start, then lets each button press flip the
 * haptics, the player stats flag, the icon and the stored setting together.
 */
#include "ui/VibrationButton.h"

#include "data/Extensions.h"
#include "engine/core/GameObject.h"
#include "engine/haptics/Haptics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/GameManager.h"

void VibrationButton::Start() { StartCoroutine(SetUpOneFrameLater()); }

engine::Coroutine VibrationButton::SetUpOneFrameLater() {
  co_await engine::NextFrame();
  SetVibration();
}

void VibrationButton::SetVibration() {
  // Any stored value other than 1 counts as off.
  const bool on = Extensions::Get(Datakeys::UsingVibrations) == 1;
  engine::Haptics::SetEnabled(on);
  ApplyGate(on);
  SetIcon();
  auto* button = GetComponent<engine::Button>();
  if (!button) throw engine::MissingReferenceError("VibrationButton needs a Button on its object");
  // Presses reach the toggle only from here on, once the stored state is applied.
  button->onClick.AddListener(this, &VibrationButton::ToggleVibration);
}

void VibrationButton::ToggleVibration() {
  // Flips the live haptics state, not the stored number.
  const bool on = !engine::Haptics::IsEnabled();
  engine::Haptics::SetEnabled(on);
  ApplyGate(on);
  SetIcon();
  // The game flow's binding writes it to the settings store at once.
  Extensions::Set(Datakeys::UsingVibrations, on ? 1 : 0);
}

// Reads the haptics state, so call it after SetEnabled.
void VibrationButton::SetIcon() { image->sprite = engine::Haptics::IsEnabled() ? onSprite : offSprite; }

void VibrationButton::ApplyGate(bool on) {
  if (!GameManager::playerStats) throw engine::MissingReferenceError("VibrationButton: no game flow in the scene");
  GameManager::playerStats->areVibrationsOn = on;
}
