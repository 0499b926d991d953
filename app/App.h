#pragma once

#include "app/Options.h"

namespace app {

// Runs the game with the given options and returns the process exit code.
int RunApp(const Options& options);

}  // namespace app
