#pragma once

#include "data/ScriptableData.h"

// A bool data asset.
class BoolScriptableData : public ScriptableData<bool> {};
