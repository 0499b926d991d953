/*
 * Replays the popup animation at each activation; Show ends by deactivating the object, and
 * OnDisable then clears the handle.
 */
#include "game/PlusOne.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"

void PlusOne::OnEnable() {
  // An earlier Show left running would deactivate the object in the middle of the new animation.
  StopCoroutine(animationCoroutine);
  animationCoroutine = StartCoroutine(Show());
}

void PlusOne::OnDisable() {
  StopCoroutine(animationCoroutine);
  animationCoroutine = {};
}

engine::Coroutine PlusOne::Show() {
  // An empty rectTransform stands for both lookups not being made yet.
  if (!rectTransform) {
    rectTransform = dynamic_cast<engine::RectTransform*>(&transform());
    text = gameObject().GetComponentInChildren<engine::Text>(true);
  }
  engine::Transform& own = transform();
  // A popup shown again before its last show ended starts over instead of fighting old tweens.
  engine::Tween::KillTarget(own);
  engine::Tween::KillTarget(*text);
  own.SetLocalScale(engine::Vector3(0));
  text->SetAlpha(0);
  engine::Tween::Fade(*text, 1, 0.3f).SetEase(engine::Ease::Linear);
  engine::Tween::LocalMove(own, {0, 1, 0}, 0.3f).SetRelative().SetEase(engine::Ease::OutBack);
  engine::Tween::Scale(own, 1, 0.3f).SetEase(engine::Ease::OutBack);
  // Matches the length of the three tweens, so the popup vanishes as they finish.
  co_await engine::Seconds(0.3f);
  gameObject().SetActive(false);
}
