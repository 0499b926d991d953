#pragma once

#include <cstddef>
#include <string_view>

// The keys of the game's shared values. The value names are the key texts in the keyed store and
// in the settings store; the numbers are only the enum's own order.
enum class Datakeys {
  CurrentLevel = 0,
  JoystickDualAxis = 1,
  JoystickData = 2,
  MoneyAmount = 3,
  CoinsInLevel = 4,
  StepsInLevel = 5,
  CurrentStep = 6,
  CurrentProgress = 7,
  UsingVibrations = 8,
  EndingMultiplier = 9,
};

inline constexpr size_t kDatakeysCount = 10;

// The key text of a value ("MoneyAmount"); empty for a number outside the enum.
std::string_view KeyName(Datakeys key);
