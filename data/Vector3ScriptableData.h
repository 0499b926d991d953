#pragma once

#include "engine/core/Types.h"

#include "data/ScriptableData.h"

// A 3D vector data asset.
class Vector3ScriptableData : public ScriptableData<engine::Vector3> {};
