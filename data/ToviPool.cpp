/*
 * Hands out copies of a template object and takes them back inactive for reuse. Spawn finds or
 * makes the template's pool, whose Get reuses a released copy or creates one; Release finds the
 * copy's pool in Owners and passes the copy to Put. Both tables are process-wide and hold weak
 * refs, so a pool that is gone reads as null. owned_ tracks copies for the capacity count and
 * cleanup, released_ just those ready for reuse.
 */
#include "data/ToviPool.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

namespace {
// Pools by template, and the pool of every copy handed out.
std::unordered_map<engine::ObjectId, engine::Ref<ToviPool>, engine::ObjectIdHash>& Pools() {
  static std::unordered_map<engine::ObjectId, engine::Ref<ToviPool>, engine::ObjectIdHash> pools;
  return pools;
}
std::unordered_map<engine::ObjectId, engine::Ref<ToviPool>, engine::ObjectIdHash>& Owners() {
  static std::unordered_map<engine::ObjectId, engine::Ref<ToviPool>, engine::ObjectIdHash> owners;
  return owners;
}
}  // namespace

ToviPool& ToviPool::PoolFor(const engine::GameObject& source) {
  auto& pools = Pools();
  // For a new template, operator[] inserts an empty ref, which reads as null and leads on to
  // creating the pool.
  if (ToviPool* existing = pools[source.GetId()].Get()) return *existing;
  engine::GameObject* holder = engine::GameObject::Create(source.name + " Pool");
  ToviPool* pool = holder->AddComponent<ToviPool>();
  pool->prefab = engine::Ref<engine::GameObject>(const_cast<engine::GameObject*>(&source));
  // Awake preloads only with prefab set, and prefab is assigned after AddComponent, so the call is
  // made here too; preloaded_ prevents a second fill.
  pool->Preload();
  pools[source.GetId()] = engine::Ref<ToviPool>(pool);
  return *pool;
}

engine::GameObject* ToviPool::Spawn(const engine::GameObject& source) { return PoolFor(source).Get(); }

engine::GameObject* ToviPool::Spawn(const engine::GameObject& source, const engine::Vector3& position,
                                    const engine::Quaternion& rotation, engine::Transform* parent) {
  engine::GameObject* instance = Spawn(source);
  if (!instance) return nullptr;
  engine::Transform& t = instance->transform();
  // Parenting comes first so that it cannot disturb the position and rotation set next.
  t.SetParent(parent, true);
  t.SetPosition(position);
  t.SetRotation(rotation);
  return instance;
}

bool ToviPool::Release(engine::GameObject& instance) {
  auto& owners = Owners();
  auto it = owners.find(instance.GetId());
  if (it == owners.end()) return false;
  ToviPool* pool = it->second.Get();
  if (!pool) {
    owners.erase(it);
    return false;
  }
  pool->Put(instance);
  return true;
}

void ToviPool::Awake() {
  if (prefab) Preload();
}

void ToviPool::OnDestroy() {
  auto& owners = Owners();
  // After this, releasing a copy that outlived the pool returns false.
  for (const auto& ref : owned_) owners.erase(ref.GetId());
}

void ToviPool::Preload() {
  if (preloaded_) return;
  preloaded_ = true;
  for (int i = 0; i < preload; ++i) {
    if (engine::GameObject* copy = Create(false)) released_.emplace_back(copy);
  }
}

engine::GameObject* ToviPool::Get() {
  // Takes the most recently released copy first and discards those destroyed while waiting.
  while (!released_.empty()) {
    engine::GameObject* instance = released_.back().Get();
    released_.pop_back();
    if (instance && !instance->IsDestroyPending()) {
      instance->SetActive(true);
      return instance;
    }
  }
  // Destroyed copies must stop counting before the limit is tested. With capacity 5 and 5 copies
  // left, Get returns null; a capacity of 0 means no limit.
  std::erase_if(owned_, [](const engine::Ref<engine::GameObject>& r) { return !r; });
  if (capacity > 0 && static_cast<int>(owned_.size()) >= capacity) {
    engine::Log::Warning("Not enough capacity in pool to instantiate : " + (prefab ? prefab->name : std::string()));
    return nullptr;
  }
  return Create(true);
}

engine::GameObject* ToviPool::Create(bool active) {
  engine::GameObject* source = prefab.Get();
  if (!source) throw engine::MissingReferenceError("ToviPool has no template");
  engine::GameObject* copy = engine::Instantiate(*source, nullptr, false);
  // created_ only grows, so copies of "Coin" are named Coin_0, Coin_1 and so on, without reusing a
  // number.
  copy->name = engine::FormatText("{0}_{1}", source->name, created_);
  ++created_;
  copy->SetActive(active);
  owned_.emplace_back(copy);
  Owners()[copy->GetId()] = engine::Ref<ToviPool>(this);
  return copy;
}

void ToviPool::Put(engine::GameObject& instance) {
  instance.SetActive(false);
  const engine::Ref<engine::GameObject> ref(&instance);
  // A copy released twice must be listed once, or two later Gets would hand out the same object.
  if (std::find(released_.begin(), released_.end(), ref) == released_.end()) released_.push_back(ref);
}
