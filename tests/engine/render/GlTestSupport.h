#pragma once

#include "engine/render/GlDriverPin.h"

// The test programs that draw pin the driver (engine::PinGlDriver) and name its libraries here.
extern "C" inline const char* __lsan_default_suppressions() { return engine::kGlDriverLeakSuppressions; }
