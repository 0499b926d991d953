#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Types.h"

// A pool of copies of one template object, found by the template. Spawn hands out a released copy
// when there is one, otherwise makes a new copy at the scene root named "<template>_<n>" (n counts
// the pool's earlier copies). The pool itself is a scene object named "<template> Pool", so it and
// its copies go with the scene.
class ToviPool : public engine::Component {
 public:
  engine::Ref<engine::GameObject> prefab;
  int preload = 0;
  int capacity = 0;  // 0: unlimited

  // Null when the pool is at capacity (logged).
  static engine::GameObject* Spawn(const engine::GameObject& prefab);
  // Spawns, then sets parent, world position and rotation.
  static engine::GameObject* Spawn(const engine::GameObject& prefab, const engine::Vector3& position,
                                   const engine::Quaternion& rotation, engine::Transform* parent);
  // Deactivates a pooled copy and keeps it for the next Spawn; false when no pool owns it.
  static bool Release(engine::GameObject& instance);
  // The template's pool, created when there is none.
  static ToviPool& PoolFor(const engine::GameObject& prefab);

  engine::GameObject* Get();
  void Put(engine::GameObject& instance);
  int InstanceCount() const { return created_; }
  size_t ReleasedCount() const { return released_.size(); }

  void Awake() override;
  void OnDestroy() override;

 private:
  engine::GameObject* Create(bool active);
  void Preload();

  std::vector<engine::Ref<engine::GameObject>> released_;
  std::vector<engine::Ref<engine::GameObject>> owned_;
  int created_ = 0;
  bool preloaded_ = false;
};
