/*
 * Fills the pool on Awake and serves later requests by a linear search through it. Both Awake and
 * a search that finds no free copy go through CreateNewObject, which strips the suffix that would
 * defeat the name comparison, deactivates the copy and lists it.
 */
#include "game/UIPool.h"

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

namespace {
// The engine names copies "<name>(Clone)"; pooled copies are looked up by the template's name.
void StripCloneSuffix(std::string& name) {
  constexpr std::string_view kClone = "(Clone)";
  // The search resumes where the text was cut, so "Pop(Clone)(Clone)" ends as "Pop".
  for (size_t at = name.find(kClone); at != std::string::npos; at = name.find(kClone, at))
    name.erase(at, kClone.size());
}
}  // namespace

void UIPool::Awake() {
  Instance = this;
  ownTransform = &transform();
  pooledObjects.clear();
  for (const UIObjectPoolItem& item : itemsToPool) {
    for (int i = 0; i < item.amountToPool; ++i) CreateNewObject(item);
  }
}

engine::GameObject* UIPool::GetPooledObject(std::string_view objectToPoolName) {
  for (const auto& pooled : pooledObjects) {
    engine::GameObject* object = pooled.Get();
    if (object && !object->activeInHierarchy() && object->name == objectToPoolName) return object;
  }
  for (const UIObjectPoolItem& item : itemsToPool) {
    const engine::GameObject* source = item.objectToPool.Get();
    // The new copy comes back inactive, just like a reused one.
    if (source && item.shouldExpand && source->name == objectToPoolName) return CreateNewObject(item);
  }
  return nullptr;
}

engine::GameObject* UIPool::CreateNewObject(const UIObjectPoolItem& item) {
  engine::GameObject* copy = engine::Instantiate(*item.objectToPool, item.targetCanvas.Get());
  StripCloneSuffix(copy->name);
  copy->SetActive(false);
  pooledObjects.emplace_back(copy);
  return copy;
}
