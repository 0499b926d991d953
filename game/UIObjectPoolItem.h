#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

// One entry of the interface pool, authored in the scene: which template, under which canvas its
// copies live, how many are made up front and whether more may be made on demand.
struct UIObjectPoolItem {
  engine::Ref<engine::GameObject> objectToPool;
  engine::Ref<engine::Transform> targetCanvas;
  int amountToPool = 0;
  bool shouldExpand = false;
};
