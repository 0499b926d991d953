#pragma once

#include <memory>
#include <string>

#include "console/layout/ShrinkToFit.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTexture.h"

// Small builders for the game's canvases, in the canvas units of the 1080x1920 authoring size.
namespace content::ui {

// A bare rectangle under `parent` (anchors, pivot and size as a new rectangle has them).
inline engine::RectTransform* Node(engine::Transform* parent, const std::string& name) {
  return static_cast<engine::RectTransform*>(
      &engine::GameObject::CreateWith<engine::RectTransform>(name, parent)->transform());
}

// A rectangle stretched between two anchor points of `parent`, its corners moved by the offsets
// (lower left and upper right), pivot in the middle.
inline engine::RectTransform* Span(engine::Transform* parent, const std::string& name, engine::Vector2 anchorMin,
                                   engine::Vector2 anchorMax, engine::Vector2 offsetMin = {0, 0},
                                   engine::Vector2 offsetMax = {0, 0}) {
  engine::RectTransform* rect = Node(parent, name);
  rect->SetAnchors(anchorMin, anchorMax);
  rect->SetPivot({0.5f, 0.5f});
  rect->SetOffsetMin(offsetMin);
  rect->SetOffsetMax(offsetMax);
  return rect;
}

// A rectangle under `parent` with its anchors, pivot, size and position.
inline engine::RectTransform* Box(engine::Transform* parent, const std::string& name, engine::Vector2 anchorMin,
                                  engine::Vector2 anchorMax, engine::Vector2 pivot, engine::Vector2 size,
                                  engine::Vector2 position) {
  engine::GameObject* object = engine::GameObject::CreateWith<engine::RectTransform>(name, parent);
  auto* rect = static_cast<engine::RectTransform*>(&object->transform());
  rect->SetAnchors(anchorMin, anchorMax);
  rect->SetPivot(pivot);
  rect->SetSizeDelta(size);
  rect->SetAnchoredPosition(position);
  return rect;
}

// A rectangle that stretches over its parent with `inset` units of margin on every side.
inline engine::RectTransform* Stretch(engine::Transform* parent, const std::string& name, float inset = 0) {
  return Box(parent, name, {0, 0}, {1, 1}, {0.5f, 0.5f}, {-2 * inset, -2 * inset}, {0, 0});
}

// An image over the whole rectangle. It lets taps through unless `takesHits` (a panel that must
// keep taps from what lies under it).
inline engine::Image* Fill(engine::RectTransform* rect, engine::Color color,
                           std::shared_ptr<engine::UiTexture> sprite = nullptr, bool takesHits = false) {
  auto* image = rect->gameObject().AddComponent<engine::Image>();
  image->color = color;
  image->sprite = std::move(sprite);
  image->raycastTarget = takesHits;
  return image;
}

enum class Wrap { No, AtSpaces };

// A text over the whole rectangle, on one line unless it may wrap at spaces.
inline engine::Text* Label(engine::RectTransform* rect, const std::string& text, float fontSize,
                           engine::TextAnchor alignment, engine::Color color = engine::Color::White(),
                           Wrap wrap = Wrap::No) {
  auto* label = rect->gameObject().AddComponent<engine::Text>();
  label->SetText(text);
  label->fontSize = fontSize;
  label->alignment = alignment;
  label->color = color;
  label->wrap = wrap == Wrap::AtSpaces;
  return label;
}

// Keeps a one-line label inside its rectangle: a longer text (a rich player's money) shrinks its
// font instead of running over what lies beside it.
inline engine::Text* FitWidth(engine::Text* label, float smallestFontSize) {
  auto* fit = label->gameObject().AddComponent<ShrinkToFit>();
  fit->text = label;
  fit->fontSize = label->fontSize;
  fit->minFontSize = smallestFontSize;
  return label;
}

// A pressable image: the picture is the button's target, so it dims while the button is off.
inline engine::Button* MakeButton(engine::RectTransform* rect, engine::Color color,
                                  std::shared_ptr<engine::UiTexture> sprite = nullptr) {
  engine::Image* image = Fill(rect, color, std::move(sprite));
  image->raycastTarget = true;
  auto* button = rect->gameObject().AddComponent<engine::Button>();
  button->targetGraphic = image;
  return button;
}

}  // namespace content::ui
