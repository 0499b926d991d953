#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/UIObjectPoolItem.h"

// The scene's pool of interface objects (coin pops "AddedCoin", "+1" popups "PlusOne"), looked up
// by the template's name. It hands out inactive copies; the caller activates them, and a copy is
// free again once it is inactive. Copies are never destroyed while the scene lives.
class UIPool : public engine::Component {
 public:
  // The scene's pool, set at creation.
  static inline engine::Ref<UIPool> Instance;

  std::vector<UIObjectPoolItem> itemsToPool;
  std::vector<engine::Ref<engine::GameObject>> pooledObjects;  // every copy, in creation order
  engine::Ref<engine::Transform> ownTransform;

  void Awake() override;

  // The first free copy named exactly `objectToPoolName`, else a new copy from the first matching
  // entry that may expand, else null.
  engine::GameObject* GetPooledObject(std::string_view objectToPoolName);
  // A new inactive copy under the entry's canvas, carrying exactly the template's name.
  engine::GameObject* CreateNewObject(const UIObjectPoolItem& item);
};
