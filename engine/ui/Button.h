#pragma once

#include "engine/core/SceneEvent.h"
#include "engine/ui/Selectable.h"

namespace engine {

// Raises onClick when clicked while interactable.
class Button : public Selectable, public IPointerClickHandler {
 public:
  SceneEvent<> onClick;

  void OnPointerClick(PointerEventData& data) override;
  // As if the user clicked (for code and tests); honours interactable.
  void Press();
};

}  // namespace engine
