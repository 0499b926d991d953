#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

// Switch groups of objects on and off; each returns the list it was given.
class Performance_ExtensionMethods {
 public:
  static std::vector<engine::Ref<engine::GameObject>>& SetAllActive(std::vector<engine::Ref<engine::GameObject>>& list,
                                                                    bool active);
  // Only the image at `active` is shown; a position outside the list hides them all.
  static std::vector<engine::Ref<engine::Image>>& SetOneActive(std::vector<engine::Ref<engine::Image>>& list,
                                                               int active);
  static std::vector<engine::Ref<engine::Image>>& SetAllActive(std::vector<engine::Ref<engine::Image>>& list,
                                                               bool active);
};
