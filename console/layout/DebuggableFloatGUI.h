#pragma once

#include "console/layout/DebuggableNumberGUI.h"

// A float item as a decimal field with a drag strip and step buttons (and a slider when its mark
// gives a range). Numbers show with 7 significant digits, whatever the locale.
class DebuggableFloatGUI : public DebuggableNumberGUI<float> {};
