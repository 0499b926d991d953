#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/ObjectPoolItem.h"

// The scene's pool of world effects ("Upgrade", "Fire_explosion_0", ...), looked up by name. It
// hands out inactive copies; the caller places and activates one, and the effect deactivates
// itself when done, which makes it free again. Copies are never destroyed and the pool never
// shrinks.
class Pool : public engine::Component {
 public:
  static inline engine::Ref<Pool> Instance;

  std::vector<ObjectPoolItem> itemsToPool;
  // Every copy made, in creation order.
  std::vector<engine::Ref<engine::GameObject>> pooledObjects;

  // Makes amountToPool copies of every entry, in entry order.
  void Awake() override;

  // The earliest free copy named exactly `objectToPoolName`; else a new copy when its entry may
  // expand; else null (the caller skips the effect).
  engine::GameObject* GetPooledObject(std::string_view objectToPoolName);
  // A new inactive copy at the scene root, named exactly like the template.
  engine::GameObject* CreateNewObject(const ObjectPoolItem& item);
};
