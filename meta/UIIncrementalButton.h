#pragma once

#include <memory>
#include <string>

#include "data/IntScriptableData.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneEvent.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "meta/IRewardedVideoService.h"
#include "meta/IncrementalDataBase.h"
#include "meta/IncrementalDataEvent.h"

// One upgrade on the upgrade panel: the record's name, icon, value, next gain and price. It can be
// pressed only while the player can pay (or in free mode), takes the price from the money and buys
// one step, and raises onIncrementalBought with the record. A reward reported by its video service
// for the record's ad placement grants one step for free. It shows what the player can afford (the
// price in its unaffordable look) and answers a press it cannot take with a shake and a failure
// pulse; at the record's ceiling it shows maxPanel instead of the price and takes no press.
class UIIncrementalButton : public engine::Component,
                            public engine::IPointerDownHandler,
                            public engine::IPointerClickHandler {
 public:
  engine::Ref<engine::Button> button;
  // Info
  engine::Ref<engine::Text> incrementalName;
  engine::Ref<engine::Image> incrementalIcon;
  engine::Ref<engine::Text> incrementalValue;
  engine::Ref<engine::Text> incrementalNextIncrease;
  // Panels
  engine::Ref<engine::GameObject> coinsPanel;
  engine::Ref<engine::GameObject> freeRvPanel;  // never shown: no press starts a video
  engine::Ref<engine::GameObject> freeUpgradePanel;
  engine::Ref<engine::Text> incrementalPrice;
  engine::Ref<engine::GameObject> maxPanel;  // shown at the ceiling instead of coinsPanel; may be absent
  // Looks of the price: its panel's image (may be absent) and text, tinted by affordability.
  engine::Ref<engine::Image> coinsPanelImage;
  engine::Color affordablePanelColor = engine::Color::White();
  engine::Color unaffordablePanelColor{0.62f, 0.64f, 0.68f, 1};
  engine::Color affordablePriceColor = engine::Color::White();
  engine::Color unaffordablePriceColor{0.9f, 0.9f, 0.92f, 1};
  // RV (may be absent)
  OwnedRewardedVideoService _rewardedVideoService;  // each copy owns its own
  // Data
  engine::Ref<IntScriptableData> money;                           // the asset of MoneyAmount
  engine::Ref<IncrementalDataEvent> onIncrementalBought;          // may be absent
  engine::Ref<IncrementalDataEvent> onIncrementalUpgradedWithRv;  // may be absent
  // Events
  engine::SceneEvent<bool> onFreeChanged;
  engine::SceneEvent<> onRefused;  // a press that could not buy (after the shake and the pulse)

  static constexpr float kRefusedShakeSeconds = 0.4f;
  static constexpr float kRefusedShakeDegrees = 7;

  // A record is bound and the money covers its price.
  bool CanBuy() const;
  // A record is bound, not forced off, and free or affordable.
  bool IsClickable() const;
  bool ForceDisabled() const { return _forceDisabled; }
  void SetForceDisabled(bool value);
  bool IsFree() const { return _isFree; }
  void SetIsFree(bool value);
  IncrementalDataBase* Incremental() const { return _incremental.Get(); }
  // Binds the record: name, icon and every text.
  void SetIncremental(IncrementalDataBase* record);
  // The record's ad placement name; empty without a record.
  std::string Placement() const;

  void OnButtonClick();
  // Pays the current price and takes one step.
  void BuyIncremental();
  void UpdateButtonState();

  void OnIncrementalUpdated(IncrementalDataBase* record);
  void OnMoneyChanged(int value);
  void OnRewardedVideoAdShowingChanged(bool showing);
  void OnRewardedVideoAvailabilityChanged(bool available);
  void OnRewardedVideoAdRewarded(const std::string& rewardName, int amount, const std::string& placementName);
  // One free step won through a video.
  void OnRewarded();
  // The answer to a press that cannot buy: a damped shake of the button, a failure pulse (the
  // haptics switch decides whether it is felt) and onRefused.
  void Refuse();

  // A press that went down while the button could not be pressed, and is released on it, is
  // refused (unless the record is at its ceiling, forced off or absent: those take no press).
  void OnPointerDown(engine::PointerEventData& data) override;
  void OnPointerClick(engine::PointerEventData& data) override;

  // An upgrade's price: digits grouped by thousands with commas (1234 -> "1,234"). Only prices
  // are grouped: the money counter and the coins won show plain digits.
  static std::string FormatPrice(int price);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  bool _informedOffered = true;
  bool _prevButtonState = false;
  bool _forceDisabled = false;
  bool _isFree = false;
  engine::Ref<IncrementalDataBase> _incremental;
  bool subscribed_ = false;
  bool pressedWhileLocked_ = false;
  engine::Tweener refusedShake_;
};
