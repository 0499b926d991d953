#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

// One entry of the effect pool: a template, how many copies to make up front, and whether more
// may be made when every copy is in use. The template's name is the name the pool is asked for.
struct ObjectPoolItem {
  engine::Ref<engine::GameObject> objectToPool;
  int amountToPool = 0;
  bool shouldExpand = false;
};
