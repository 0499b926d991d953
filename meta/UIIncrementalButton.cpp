#include "meta/UIIncrementalButton.h"

#include <cmath>
#include <cstdlib>

#include "engine/haptics/Haptics.h"
#include "engine/storage/Settings.h"
#include "engine/storage/SettingsStore.h"

bool UIIncrementalButton::CanBuy() const {
  IncrementalDataBase* record = _incremental.Get();
  return record && !record->IsAtMaxStep() && money->Value() >= record->Price();
}

bool UIIncrementalButton::IsClickable() const {
  IncrementalDataBase* record = _incremental.Get();
  return record && !record->IsAtMaxStep() && !_forceDisabled && (_isFree || CanBuy());
}

void UIIncrementalButton::SetForceDisabled(bool value) {
  _forceDisabled = value;
  UpdateButtonState();
}

void UIIncrementalButton::SetIsFree(bool value) {
  _isFree = value;
  // Raised after the flag is set, so a listener that asks IsFree gets the new mode, but before the
  // button is redrawn.
  onFreeChanged.Invoke(value);
  UpdateButtonState();
}

// The record must not be null, as it is read at once. Name and icon are set only here; the price
// and value texts are refreshed by UpdateButtonState on later changes too.
void UIIncrementalButton::SetIncremental(IncrementalDataBase* record) {
  _incremental = record;
  incrementalName->SetText(record->DisplayName());
  incrementalIcon->sprite = record->Icon();
  incrementalIcon->color = record->IconColor();
  incrementalIcon->material = record->IconMaterial();
  UpdateButtonState();
}

std::string UIIncrementalButton::Placement() const {
  IncrementalDataBase* record = _incremental.Get();
  return record ? record->Placement().Value() : std::string();
}

void UIIncrementalButton::Awake() {
  if (_rewardedVideoService) {
    _rewardedVideoService->OnRewardedVideoAdShowingChanged().Add(
        Delegate<bool>(this, &UIIncrementalButton::OnRewardedVideoAdShowingChanged));
    _rewardedVideoService->OnRewardedVideoAvailabilityChanged().Add(
        Delegate<bool>(this, &UIIncrementalButton::OnRewardedVideoAvailabilityChanged));
    _rewardedVideoService->OnRewardedVideoAdRewarded().Add(
        IRewardedVideoService::RewardEvent::Callback(this, &UIIncrementalButton::OnRewardedVideoAdRewarded));
  }
  button->onClick.AddListener(this, &UIIncrementalButton::OnButtonClick);
  money->AddOnValueChange(Delegate<int>(this, &UIIncrementalButton::OnMoneyChanged));
  IncrementalDataBase::IncrementalUpdated.Add(
      Delegate<IncrementalDataBase*>(this, &UIIncrementalButton::OnIncrementalUpdated));
  // Lets OnDestroy skip the removals when Awake never ran, and keeps them from running twice.
  subscribed_ = true;
  UpdateButtonState();
}

void UIIncrementalButton::OnDestroy() {
  if (!subscribed_) return;
  if (_rewardedVideoService) {
    // Each removal names the same object and method pair that Awake added, so the two lists must
    // be changed together.
    _rewardedVideoService->OnRewardedVideoAdShowingChanged().Remove(
        Delegate<bool>(this, &UIIncrementalButton::OnRewardedVideoAdShowingChanged));
    _rewardedVideoService->OnRewardedVideoAvailabilityChanged().Remove(
        Delegate<bool>(this, &UIIncrementalButton::OnRewardedVideoAvailabilityChanged));
    _rewardedVideoService->OnRewardedVideoAdRewarded().Remove(
        IRewardedVideoService::RewardEvent::Callback(this, &UIIncrementalButton::OnRewardedVideoAdRewarded));
  }
  // A missing asset is passed over here, so that teardown still reaches the static event below.
  if (IntScriptableData* asset = money.Get()) {
    asset->RemoveOnValueChange(Delegate<int>(this, &UIIncrementalButton::OnMoneyChanged));
  }
  // This event belongs to the class, not to one button, and outlives it; a callback left behind
  // would point at a destroyed object.
  IncrementalDataBase::IncrementalUpdated.Remove(
      Delegate<IncrementalDataBase*>(this, &UIIncrementalButton::OnIncrementalUpdated));
  subscribed_ = false;
}

void UIIncrementalButton::OnEnable() { UpdateButtonState(); }

void UIIncrementalButton::OnDisable() {
  _informedOffered = false;
  _prevButtonState = false;
}

void UIIncrementalButton::UpdateButtonState() {
  IncrementalDataBase* record = _incremental.Get();
  if (!record) {
    button->interactable = false;
    freeUpgradePanel->SetActive(false);
    coinsPanel->SetActive(false);
    if (maxPanel) maxPanel->SetActive(false);
    return;
  }
  const bool atMax = record->IsAtMaxStep();
  coinsPanel->SetActive(!atMax);
  if (maxPanel) maxPanel->SetActive(atMax);
  freeRvPanel->SetActive(false);
  freeUpgradePanel->SetActive(_isFree && !atMax);
  button->interactable = IsClickable();
  const bool affordable = _isFree || CanBuy();
  if (engine::Image* panel = coinsPanelImage.Get())
    panel->color = affordable ? affordablePanelColor : unaffordablePanelColor;
  incrementalPrice->color = affordable ? affordablePriceColor : unaffordablePriceColor;

  // A video offer is on screen only while the button can be pressed without paying or being free,
  // which IsClickable never allows; the bookkeeping tells the service once per appearance.
  const bool offersVideo = button->interactable && !_isFree && !CanBuy();
  if (offersVideo && !_prevButtonState && !_informedOffered && _rewardedVideoService) {
    _rewardedVideoService->InformAdVideoSuggested(Placement());
    _informedOffered = true;
  }
  _prevButtonState = offersVideo;

  incrementalPrice->SetText(FormatPrice(record->Price()));
  incrementalValue->SetText(record->GetFormattedValue());
  // Nothing comes next at the ceiling.
  incrementalNextIncrease->SetText(atMax ? std::string() : record->GetFormattedNextIncrease());
}

void UIIncrementalButton::OnButtonClick() {
  IncrementalDataBase* record = _incremental.Get();
  if (!record) return;
  // Free mode is tested first, so even a player who could pay keeps the money, and
  // onIncrementalBought is not raised.
  if (_isFree) {
    record->IncreaseStep();
  } else if (CanBuy()) {
    BuyIncremental();
  } else if (button->interactable && _rewardedVideoService) {
    // The video offer (see UpdateButtonState): the reward notification grants the step.
    _informedOffered = false;
    button->interactable = false;
    _rewardedVideoService->ShowRewardedVideo(Placement());
  }
}

void UIIncrementalButton::OnPointerDown(engine::PointerEventData& /*data*/) {
  pressedWhileLocked_ = !button->IsInteractable();
}

void UIIncrementalButton::OnPointerClick(engine::PointerEventData& /*data*/) {
  // Judged by the state at the press: a click that just bought the last affordable step has
  // locked the button by now, and must not be refused as well.
  const bool locked = pressedWhileLocked_;
  pressedWhileLocked_ = false;
  IncrementalDataBase* record = _incremental.Get();
  if (!locked || button->IsInteractable() || !record || record->IsAtMaxStep() || _forceDisabled) return;
  Refuse();
}

void UIIncrementalButton::Refuse() {
  engine::Haptics::Failure();
  refusedShake_.Kill();
  engine::Transform* self = &transform();
  self->SetLocalEulerAngles({0, 0, 0});
  // Three swings that die away, back at rest at the end.
  refusedShake_ = engine::Tween::To([] { return 0.0f; },
                                    [self](float t) {
                                      constexpr float kTurns = 3;
                                      const float swing = std::sin(t * kTurns * 2 * 3.14159265f) * (1 - t);
                                      self->SetLocalEulerAngles({0, 0, kRefusedShakeDegrees * swing});
                                    },
                                    1.0f, kRefusedShakeSeconds, &gameObject());
  refusedShake_.SetEase(engine::Ease::Linear);
  onRefused.Invoke();
}

void UIIncrementalButton::BuyIncremental() {
  IncrementalDataBase& record = *_incremental;
  const int price = record.Price();
  {
    // The payment and the step it buys are written as one: a game killed between the two writes
    // must not keep the payment and lose the upgrade.
    engine::SettingsTransaction purchase(engine::Settings::Store());
    money->SetValue(money->Value() - price);
    record.IncreaseStep();
    purchase.Commit();
  }
  if (const IncrementalDataEvent* event = onIncrementalBought.Get()) event->Invoke(&record);
}

void UIIncrementalButton::OnIncrementalUpdated(IncrementalDataBase* record) {
  // The event is shared by all records, so a button ignores the others.
  if (record && record == _incremental.Get()) UpdateButtonState();
}

// The argument is not used, because CanBuy reads the amount from the asset itself.
void UIIncrementalButton::OnMoneyChanged(int /*value*/) {
  if (!CanBuy()) {
    _informedOffered = false;
    _prevButtonState = false;
  }
  UpdateButtonState();
}

void UIIncrementalButton::OnRewardedVideoAdShowingChanged(bool /*showing*/) {
  // A disabled button skips the redraw; OnEnable catches up later.
  if (isActiveAndEnabled()) UpdateButtonState();
}

void UIIncrementalButton::OnRewardedVideoAvailabilityChanged(bool /*available*/) {
  if (isActiveAndEnabled()) UpdateButtonState();
}

void UIIncrementalButton::OnRewardedVideoAdRewarded(const std::string& /*rewardName*/, int /*amount*/,
                                                    const std::string& placementName) {
  // The placement name decides which button a reward belongs to. The record test matters because
  // Placement is empty without one and could otherwise equal an empty name.
  if (_incremental.Get() && Placement() == placementName) OnRewarded();
}

void UIIncrementalButton::OnRewarded() {
  IncrementalDataBase& record = *_incremental;
  if (record.IsAtMaxStep()) return;
  record.IncreaseStep();
  if (const IncrementalDataEvent* event = onIncrementalUpgradedWithRv.Get()) event->Invoke(&record);
}

std::string UIIncrementalButton::FormatPrice(int price) {
  // Digits of the magnitude, in a wide type so INT_MIN has one.
  const long long value = price;
  std::string digits = std::to_string(std::llabs(value));
  std::string out;
  out.reserve(digits.size() + digits.size() / 3 + 1);
  if (value < 0) out.push_back('-');
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where the digits still to write are a multiple of three: 1234567 gets one at
    // i = 1 (6 left) and i = 4 (3 left), giving 1,234,567. The test i > 0 keeps 123456 from
    // starting with one.
    if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
    out.push_back(digits[i]);
  }
  return out;
}
