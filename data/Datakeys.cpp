/*
 * Maps a key number to its text by position, so kNames must stay in enum order.
 */
#include "data/Datakeys.h"

#include <array>

std::string_view KeyName(Datakeys key) {
  static constexpr std::array<std::string_view, kDatakeysCount> kNames = {
      "CurrentLevel", "JoystickDualAxis", "JoystickData",    "MoneyAmount",     "CoinsInLevel",
      "StepsInLevel", "CurrentStep",      "CurrentProgress", "UsingVibrations", "EndingMultiplier"};
  // A negative number becomes huge as size_t, so one upper-bound check rejects both ends.
  const auto index = static_cast<size_t>(key);
  return index < kNames.size() ? kNames[index] : std::string_view();
}
