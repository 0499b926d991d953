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
  if (!rectTransform) {
    image = gameObject().GetComponentInChildren<engine::Image>(true);
    rectTransform = dynamic_cast<engine::RectTransform*>(&transform());
    valueText = gameObject().GetComponentInChildren<engine::Text>(true);
  }
  engine::Image& picture = *image;
  picture.SetAlpha(0);
  currentAmountCoins = amountCoins;
  WriteLabel();
  engine::Transform& rect = *rectTransform;
  rect.SetLocalScale(engine::Vector3(0));

  engine::Tween::Fade(picture, 1, kShowDuration).SetEase(engine::Ease::Linear);
  engine::Tween::LocalMove(rect, {0, -kTravel, 0}, kShowDuration).SetRelative().SetEase(engine::Ease::OutBack);
  engine::Tween::Scale(rect, 1, kShowDuration).SetEase(engine::Ease::OutBack);
}

void Coin::UpdateValue(int amountCoins) {
  currentAmountCoins += amountCoins;
  WriteLabel();
}

void Coin::Disappear() { StartCoroutine(Hide()); }

engine::Coroutine Coin::Hide() {
  engine::Transform& rect = *rectTransform;
  engine::Tween::LocalMove(rect, {0, kTravel, 0}, kHideDuration).SetRelative().SetEase(engine::Ease::InQuart);
  engine::Tween::Fade(*image, 0, kHideDuration).SetEase(engine::Ease::InQuart);
  engine::Tween::Scale(rect, 0, kHideDuration).SetEase(engine::Ease::InQuart);
  currentAmountCoins = 0;
  co_await engine::Seconds(kHideDelay);
  gameObject().SetActive(false);
}

void Coin::WriteLabel() {
  // In 64 bits: a large pop at a high coin value must not show a negative amount.
  const int64_t worth = int64_t{currentAmountCoins} * Singleton<GameManager>::Instance()->GetCoinValue();
  // Written in place: the label changes with every payment and must not touch the heap.
  char label[24] = {'+'};
  const char* end = std::to_chars(label + 1, label + sizeof(label), worth).ptr;
  valueText->SetText(std::string_view(label, static_cast<size_t>(end - label)));
}
