#pragma once

#include "console/core/DebugValue.h"
#include "console/layout/DebuggableFieldBaseGUI.h"
#include "engine/core/Ref.h"

namespace engine {
class Slider;
}

// A ZoomSliderData item as a self-centring slider: the member sees the slider's position while it
// is held and 0 once it is let go (the template wires the slider's release to Reset).
class DebuggableZoomSliderGUI : public DebuggableFieldBaseGUI<ZoomSliderData> {
 public:
  engine::Ref<engine::Slider> slider;

  ZoomSliderData GetDisplayedValue() const override;
  void SetDisplayedValue(const ZoomSliderData& value) override;
  void Awake() override;
  void OnDisable() override;

  void OnSliderChange(float value);
  void Reset();

 private:
  bool moved_ = false;  // moved by the user and not let go yet
};
