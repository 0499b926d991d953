#pragma once

#include <string>

namespace engine {

// Where the game keeps its files: $XDG_DATA_HOME/tidebreak when that is an absolute path, else
// ~/.local/share/tidebreak. Empty when neither variable is usable.
std::string DefaultDataFolder();

// Creates the folder (and its parents) when missing and proves it writable by creating and
// removing a probe file. On failure *error names the folder and the reason.
bool EnsureDataFolder(const std::string& dir, std::string* error);

}  // namespace engine
