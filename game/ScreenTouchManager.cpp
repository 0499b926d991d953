/*
 * Turns drags into calls to PlayerController::Rotate, after dividing the pixel travel by the scale
 * of the outermost canvas.
 */
#include "game/ScreenTouchManager.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "game/PlayerController.h"

void ScreenTouchManager::Start() { playerController = PlayerController::Instance; }

void ScreenTouchManager::OnPointerDown(engine::PointerEventData& /*data*/) {}

void ScreenTouchManager::OnPointerUp(engine::PointerEventData& /*data*/) {}

void ScreenTouchManager::OnDrag(engine::PointerEventData& data) { playerController->Rotate(ToCanvasUnits(data.delta)); }

engine::Vector2 ScreenTouchManager::ToCanvasUnits(engine::Vector2 pixels) const {
  // The topmost canvas decides the scale; nested canvases only gate their subtree.
  const engine::Canvas* root = nullptr;
  for (const engine::Transform* t = &transform(); t; t = t->GetParent()) {
    if (const auto* canvas = t->GetComponent<engine::Canvas>()) root = canvas;
  }
  const float scale = root ? root->ScaleFactor() : 1.0f;
  // At a scale of 0.5, a drag of 10 pixels counts as 20 units. Without a canvas the scale is 1,
  // and a scale of zero or less leaves the pixels undivided.
  return scale > 0 ? pixels / scale : pixels;
}
