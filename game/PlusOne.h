#pragma once

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

// The "+1" popup: every time its object is activated it pops in (fade, rise by one unit, scale up)
// over 0.3 s and then deactivates itself, which returns it to the interface pool.
class PlusOne : public engine::Component {
 public:
  engine::CoroutineHandle animationCoroutine;
  engine::Ref<engine::Text> text;                         // looked up on first use
  engine::Ref<engine::RectTransform> canvasRecTransform;  // scene value, not read here
  engine::Ref<engine::RectTransform> rectTransform;       // looked up on first use

  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Coroutine Show();
};
