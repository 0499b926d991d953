#pragma once

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine

// The coin pop on the HUD, labelled "+N" with the worth of the coins it shows. The HUD takes it
// from its interface pool, calls Init for the first payment, UpdateValue for further ones while it
// is shown and Disappear when its count-up is over; the pop then deactivates itself, which puts it
// back in the pool. A pop shown while another one beside it is still leaving drops in once that
// one has gone: the two would otherwise cross on the same spot and neither label could be read.
class Coin : public engine::Component {
 public:
  engine::Ref<engine::Text> valueText;
  engine::Ref<engine::Image> image;
  engine::Ref<engine::RectTransform> rectTransform;
  int currentAmountCoins = 0;

  static constexpr float kShowDuration = 0.3f;
  static constexpr float kHideDuration = 0.5f;
  static constexpr float kHideDelay = 0.55f;
  static constexpr float kTravel = 75.0f;  // canvas units it drops in by and rises out by

  void Init(int amountCoins);
  void UpdateValue(int amountCoins);
  void Disappear();

 private:
  void WriteLabel();
  void Show();
  Coin* LeavingNeighbour() const;
  engine::Coroutine ShowOnceGone(engine::Ref<Coin> before);
  engine::Coroutine Hide(bool shown);

  bool showPending_ = false;  // waiting for a leaving neighbour before dropping in
  bool leaving_ = false;      // hiding, not yet back in the pool
};
