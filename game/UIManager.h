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
  // Every money display. They all show coinVisualValue: the money, counted up towards the money
  // plus the running level's coins while coins pop.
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
  int coinVisualValue = 0;  // the money value shown now, in every display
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
  // After GameManager.EarnCoins credited CoinsInLevel with the coins' worth: shows or feeds the
  // coin pop and counts the displays up from what they show to MoneyAmount plus the level's coins
  // not yet banked, one unit per frame.
  void PopCoin(int amountCoins);
  void FillVictoryData();
  void AnimateEndGameUI();
  void DisplayInGameUI();
  void OnCoinPickedUp(int coinAmount);
  void SetPlayerCoins(int coins);
  void SetPlayerCoinsMainMenu(int coins);
  // Every change of MoneyAmount. Without a count-up the displays show the new total at once; a
  // count-up on its way carries on towards it. A total below what is shown (a purchase) is shown
  // at once either way, so the next count-up starts from what the player sees.
  void OnMoneyChanged(int money);
  engine::RectTransform* GetInGameCoinRectTransform() const { return inGameCoinRectTransform.Get(); }
  void RemoveCoinPositionUsed(int position);

 private:
  engine::Coroutine SubscribeOneFrameLater();
  engine::Coroutine CountUp();
  bool IsCountingUp() const;
  // MoneyAmount plus the running level's coins not yet banked, the value a count-up runs towards.
  int TargetCoinAmount() const;

  engine::Tweener comboTween_;
  bool subscribed_ = false;
};
