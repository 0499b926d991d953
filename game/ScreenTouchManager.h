#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventInterfaces.h"

class PlayerController;

// The touch area that steers the wave: every drag over it turns the wave by its sideways travel.
// Travel is measured in canvas units (the 1080x1920 authoring resolution), so the same swipe
// across the screen turns the wave the same at every window size. Presses and releases do nothing.
class ScreenTouchManager : public engine::Component,
                           public engine::IPointerDownHandler,
                           public engine::IPointerUpHandler,
                           public engine::IDragHandler {
 public:
  engine::Ref<PlayerController> playerController;

  void Start() override;
  void OnPointerDown(engine::PointerEventData& data) override;
  void OnPointerUp(engine::PointerEventData& data) override;
  void OnDrag(engine::PointerEventData& data) override;

  // Screen pixels to the canvas units of the canvas this area is drawn on.
  engine::Vector2 ToCanvasUnits(engine::Vector2 pixels) const;
};
