#pragma once

#include <string_view>

// The keys of the game's events; the value names are the key texts in the event hub.
enum class EventsKeys {
  OnPlayerDied = 0,
  OnPlayerWin = 1,
  OnLevelStart = 2,
};

// The key text of an event ("OnPlayerDied"); empty for a number outside the enum.
std::string_view KeyName(EventsKeys key);
