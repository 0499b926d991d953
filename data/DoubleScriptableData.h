#pragma once

#include "data/ScriptableData.h"

// A double data asset.
class DoubleScriptableData : public ScriptableData<double> {};
