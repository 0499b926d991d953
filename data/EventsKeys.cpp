/*
 * Looks up an event's key text by position, so kNames must follow the enum order.
 */
#include "data/EventsKeys.h"

#include <array>

std::string_view KeyName(EventsKeys key) {
  static constexpr std::array<std::string_view, 3> kNames = {"OnPlayerDied", "OnPlayerWin", "OnLevelStart"};
  const auto index = static_cast<size_t>(key);
  return index < kNames.size() ? kNames[index] : std::string_view();
}
