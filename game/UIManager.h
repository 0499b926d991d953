#pragma once

#include <vector>

#include "data/Singleton.h"
#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

class Coin;

// The HUD: the money displays with their count-up and coin pop, the combo display, and the end
// screen's texts and animations.
class UIManager : public Singleton<UIManager> {
 public:
  engine::Ref<engine::Text> levelText;  // a level label, left to the scene
  // Every money display; the first one also follows every change of MoneyAmount at once.
  std::vector<engine::Ref<engine::Text>> playerCoinsTexts;
  engine::Ref<engine::Text> coinsWonText;
  engine::Ref<engine::Transform> comboTextHolder;  // its scale shows and hides the combo
  engine::Ref<engine::Text> comboText;
  std::vector<engine::Ref<engine::TweenAnimation>> winCanvasAnimations;
  engine::Ref<engine::RectTransform> inGameCoinRectTransform;
  int startCoins = 0;
  engine::Ref<engine::TweenAnimation> coinAnimation;
  std::vector<int> coinPositionUsed;
  engine::Ref<engine::GameObject> inGameCoinSection;
  int coinVisualValue = 0;  // the money value shown now
  engine::Ref<Coin> currentCoin;
  engine::Ref<engine::Text> distanceText;
  engine::Ref<engine::TweenAnimation> coinShakingAnimation;
  engine::CoroutineHandle coinUpdateCoroutine;
  int realCoinAmount = 0;  // the money value the count-up runs towards

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // "Combo" and "x<n>" on two lines, and a pulse of the holder to 1 + min(n, 40) / 100.
  void UpgradeCombo(int newCombo);
  void ResetCombo();
  // After the caller credited CoinsInLevel with the coins' worth: shows or feeds the coin pop and
  // counts the displays up to MoneyAmount + CoinsInLevel, one unit per frame.
  void PopCoin(int amountCoins);
  void FillVictoryData();
  void AnimateEndGameUI();
  void DisplayInGameUI();
  void OnCoinPickedUp(int coinAmount);
  void SetPlayerCoins(int coins);
  void SetPlayerCoinsMainMenu(int coins);
  engine::RectTransform* GetInGameCoinRectTransform() const { return inGameCoinRectTransform.Get(); }
  void RemoveCoinPositionUsed(int position);

 private:
  engine::Coroutine SubscribeOneFrameLater();
  engine::Coroutine CountUp();

  engine::Tweener comboTween_;
  bool subscribed_ = false;
};
