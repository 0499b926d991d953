#pragma once

#include "engine/core/Types.h"

#include "data/ScriptableData.h"

// A 2D vector data asset.
class Vector2ScriptableData : public ScriptableData<engine::Vector2> {};
