#pragma once

// Everything of the engine core in one include.
#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneEvent.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeName.h"
#include "engine/core/Types.h"
