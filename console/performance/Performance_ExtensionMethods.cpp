/*
 * Switches lists of objects or images on and off, skipping null entries, and returns the same list
 * by reference so that calls can be chained. Images are switched through their game objects.
 */
#include "console/performance/Performance_ExtensionMethods.h"

using engine::GameObject;
using engine::Image;
using engine::Ref;

std::vector<Ref<GameObject>>& Performance_ExtensionMethods::SetAllActive(std::vector<Ref<GameObject>>& list,
                                                                         bool active) {
  for (Ref<GameObject>& o : list) {
    if (GameObject* object = o.Get()) object->SetActive(active);
  }
  return list;
}

std::vector<Ref<Image>>& Performance_ExtensionMethods::SetOneActive(std::vector<Ref<Image>>& list, int active) {
  for (size_t i = 0; i < list.size(); ++i) {
    // A null entry still takes up its position, so `active` counts list places, not existing
    // images.
    if (Image* image = list[i].Get()) image->gameObject().SetActive(static_cast<int>(i) == active);
  }
  return list;
}

std::vector<Ref<Image>>& Performance_ExtensionMethods::SetAllActive(std::vector<Ref<Image>>& list, bool active) {
  for (Ref<Image>& i : list) {
    if (Image* image = i.Get()) image->gameObject().SetActive(active);
  }
  return list;
}
