/*
 * Builds object keys and formats keys as text.
 */
#include "data/DataKey.h"

#include "engine/core/Object.h"

DataKeyView DataKeyView::ForObject(const engine::Object& asset) {
  DataKeyView key;
  key.object = asset.GetInstanceID();
  return key;
}

std::string DataKeyView::Describe() const {
  // Object 0 marks a text key; object 42 gives "#42".
  if (object == 0) return std::string(text);
  std::string text = "#";
  text += std::to_string(object);
  return text;
}
