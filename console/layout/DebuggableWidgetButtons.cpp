/*
 * Finds the buttons below a widget and switches their objects on or off.
 */
#include "console/layout/DebuggableWidgetButtons.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

void ShowChildButtons(const engine::Component& widget, bool show) {
  std::vector<engine::Button*> buttons;
  widget.gameObject().GetComponentsInChildren(buttons, true);
  for (engine::Button* b : buttons) {
    // The widget's own object is skipped: switching it off would hide the whole widget.
    if (&b->gameObject() != &widget.gameObject()) b->gameObject().SetActive(show);
  }
}
