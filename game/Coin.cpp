/*
 * Init resets the pop and either shows it at once or leaves a coroutine waiting for a departing
 * sibling. The two flags carry that state: showPending_ tells Disappear whether there is a drop to
 * undo, and leaving_ is what a waiting sibling watches. Hide ends the cycle by deactivating the
 * object, and the next Init starts it again.
 */
#include "game/Coin.h"

#include <charconv>
#include <cstdint>
#include <string_view>

#include "data/Singleton.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"

void Coin::Init(int amountCoins) {
  // The lookups run on the first use; later rounds from the pool reuse them.
  if (!rectTransform) {
    image = gameObject().GetComponentInChildren<engine::Image>(true);
    rectTransform = dynamic_cast<engine::RectTransform*>(&transform());
    valueText = gameObject().GetComponentInChildren<engine::Text>(true);
  }
  image->SetAlpha(0);
  currentAmountCoins = amountCoins;
  WriteLabel();
  rectTransform->SetLocalScale(engine::Vector3(0));
  leaving_ = false;
  if (Coin* before = LeavingNeighbour()) {
    showPending_ = true;
    StartCoroutine(ShowOnceGone(engine::Ref<Coin>(before)));
  } else {
    Show();
  }
}

void Coin::Show() {
  showPending_ = false;
  engine::Transform& rect = *rectTransform;
  engine::Tween::Fade(*image, 1, kShowDuration).SetEase(engine::Ease::Linear);
  // This relative drop of 75 units is matched by the equal rise in Hide, so a full cycle ends at
  // the height where it began.
  engine::Tween::LocalMove(rect, {0, -kTravel, 0}, kShowDuration).SetRelative().SetEase(engine::Ease::OutBack);
  engine::Tween::Scale(rect, 1, kShowDuration).SetEase(engine::Ease::OutBack);
}

Coin* Coin::LeavingNeighbour() const {
  const engine::Transform* parent = transform().GetParent();
  if (!parent) return nullptr;
  for (int i = 0; i < parent->ChildCount(); ++i) {
    Coin* other = parent->GetChild(i)->gameObject().GetComponent<Coin>();
    // Inactive siblings are skipped, as they are no longer on screen.
    if (other && other != this && other->leaving_ && other->gameObject().activeInHierarchy()) return other;
  }
  return nullptr;
}

engine::Coroutine Coin::ShowOnceGone(engine::Ref<Coin> before) {
  while (before && before->leaving_ && before->gameObject().activeInHierarchy()) co_await engine::NextFrame();
  Show();
}

void Coin::UpdateValue(int amountCoins) {
  currentAmountCoins += amountCoins;
  WriteLabel();
}

void Coin::Disappear() {
  // A pop that never dropped in has nothing to take back up: it only waits out the hide.
  const bool shown = !showPending_;
  if (showPending_) {
    // Stops ShowOnceGone, which could otherwise drop the pop in while it is hiding.
    StopAllCoroutines();
    showPending_ = false;
  }
  StartCoroutine(Hide(shown));
}

engine::Coroutine Coin::Hide(bool shown) {
  leaving_ = true;
  if (shown) {
    engine::Transform& rect = *rectTransform;
    engine::Tween::LocalMove(rect, {0, kTravel, 0}, kHideDuration).SetRelative().SetEase(engine::Ease::InQuart);
    engine::Tween::Fade(*image, 0, kHideDuration).SetEase(engine::Ease::InQuart);
    engine::Tween::Scale(rect, 0, kHideDuration).SetEase(engine::Ease::InQuart);
  }
  currentAmountCoins = 0;
  // The wait is 0.05 s longer than the 0.5 s tweens, so they can finish before the object is
  // deactivated.
  co_await engine::Seconds(kHideDelay);
  leaving_ = false;
  gameObject().SetActive(false);
}

void Coin::WriteLabel() {
  // In 64 bits: a large pop at a high coin value must not show a negative amount.
  const int64_t worth = int64_t{currentAmountCoins} * Singleton<GameManager>::Instance()->GetCoinValue();
  // Written in place: the label changes with every payment and must not touch the heap.
  char label[24] = {'+'};
  // A 64-bit value needs at most 20 characters, which fits after the plus sign. No terminator is
  // written, so the length comes from the end pointer.
  const char* end = std::to_chars(label + 1, label + sizeof(label), worth).ptr;
  valueText->SetText(std::string_view(label, static_cast<size_t>(end - label)));
}
