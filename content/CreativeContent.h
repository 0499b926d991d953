#pragma once

#include "console/core/Debuggable.h"

namespace content {

// Creates the creative tools once per process, after the first scene has loaded: the persistent
// objects "Tovi Creative Camera" and "Tovi Creative Object Picker".
void RegisterCreativeContent();

// The creative tools' marked types, for the console's scan.
DebuggableModule CreativeDebuggableModule();

}  // namespace content
