#pragma once

#include "console/core/Debuggable.h"

// The marked types of the meta library, in declaration order, for the console's scan.
DebuggableModule MetaDebuggables();
