/*
 * Shared behaviour of the console's pages: a visible flag stored together with the object's active
 * state, and a move to another parent that ends with zero offsets.
 */
#include "console/core/ToviConsoleModule.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

void ToviConsoleModule::SetIsVisible(bool value) { ShowOwnObject(value); }

engine::RectTransform* ToviConsoleModule::rectTransform() const {
  return dynamic_cast<engine::RectTransform*>(&transform());
}

void ToviConsoleModule::ShowOwnObject(bool value) {
  isVisible_ = value;
  gameObject().SetActive(value);
}

void ToviConsoleModule::MoveUnder(engine::RectTransform& moved, engine::RectTransform* parent) {
  if (parent) moved.SetParent(parent, true);
  // Zeroed after the move, because keeping the world placement can change the offsets.
  moved.SetOffsetMin({0, 0});
  moved.SetOffsetMax({0, 0});
}
