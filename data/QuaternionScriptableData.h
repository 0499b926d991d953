#pragma once

#include "engine/core/Types.h"

#include "data/ScriptableData.h"

// A rotation data asset.
class QuaternionScriptableData : public ScriptableData<engine::Quaternion> {};
