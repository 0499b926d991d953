#pragma once

#include "console/layout/DebuggableNumberGUI.h"

// An int item as an integer field with a drag strip and step buttons (and a slider when its mark
// gives a range). Drags and steps move by whole steps and stop at the ends of the int range.
class DebuggableIntGUI : public DebuggableNumberGUI<int> {};
