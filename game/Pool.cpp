/*
 * Keeps effect copies in one list and finds a free one by scanning it for an inactive object of
 * the right name. Awake fills the list, and GetPooledObject adds to it only when no match is free
 * and the entry may expand.
 */
#include "game/Pool.h"

#include <string>

#include "engine/core/Runtime.h"

namespace {
constexpr std::string_view kCloneSuffix = "(Clone)";

void RemoveAll(std::string& text, std::string_view part) {
  // The search resumes at the erased spot, since the rest of the text has moved there.
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at)) text.erase(at, part.size());
}
}  // namespace

void Pool::Awake() {
  Instance = this;
  pooledObjects.clear();
  for (const ObjectPoolItem& item : itemsToPool) {
    for (int i = 0; i < item.amountToPool; ++i) CreateNewObject(item);
  }
}

engine::GameObject* Pool::GetPooledObject(std::string_view objectToPoolName) {
  for (const auto& ref : pooledObjects) {
    engine::GameObject* copy = ref.Get();
    // Being inactive is the only mark of a free copy, so a caller must activate the one it got
    // before asking again, or it receives the same copy.
    if (copy && !copy->activeInHierarchy() && copy->name == objectToPoolName) return copy;
  }
  for (const ObjectPoolItem& item : itemsToPool) {
    if (item.shouldExpand && item.objectToPool && item.objectToPool->name == objectToPoolName) {
      return CreateNewObject(item);
    }
  }
  return nullptr;
}

engine::GameObject* Pool::CreateNewObject(const ObjectPoolItem& item) {
  engine::GameObject* copy = engine::Instantiate(*item.objectToPool);
  // Lookups compare names exactly, so the copy carries the template's name.
  RemoveAll(copy->name, kCloneSuffix);
  copy->SetActive(false);
  pooledObjects.emplace_back(copy);
  return copy;
}
