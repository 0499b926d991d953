#include "game/UIManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "data/Extensions.h"
#include "engine/core/Runtime.h"
#include "game/Coin.h"
#include "game/GameManager.h"
#include "game/LevelManager.h"
#include "game/PlayerController.h"
#include "game/UIPool.h"

namespace {
// Decimal text without the heap: the HUD writes numbers every frame of a count-up.
struct NumberText {
  char buffer[32];
  size_t length = 0;

  void Append(std::string_view part) {
    // Text beyond the 32 characters of the buffer is cut off rather than written past its end.
    const size_t n = std::min(part.size(), sizeof(buffer) - length);
    std::copy_n(part.data(), n, buffer + length);
    length += n;
  }
  void Append(long long value) { length = std::to_chars(buffer + length, buffer + sizeof(buffer), value).ptr - buffer; }
  std::string_view View() const { return {buffer, length}; }
};

// The coin pop stays for this many frames after the count catches up, so coins that arrive in
// quick succession share one pop.
constexpr int kSettleFrames = 100;
constexpr int kShakeFramesAfterTotal = 10;
}  // namespace

// A scale of zero hides the combo until the first UpgradeCombo.
void UIManager::Awake() { comboTextHolder->SetLocalScale(engine::Vector3(0)); }

void UIManager::Start() { StartCoroutine(SubscribeOneFrameLater()); }

engine::Coroutine UIManager::SubscribeOneFrameLater() {
  co_await engine::NextFrame();
  startCoins = Extensions::Get(Datakeys::MoneyAmount);
  SetPlayerCoins(startCoins);
  coinVisualValue = startCoins;
  Extensions::Subscribe(Datakeys::MoneyAmount, Delegate<int>(this, &UIManager::OnMoneyChanged));
  subscribed_ = true;
}

void UIManager::OnDestroy() {
  // The store outlives the scene; a reloaded scene's HUD is the only one that may hear the money.
  if (subscribed_) Extensions::UnSubscribe(Datakeys::MoneyAmount, Delegate<int>(this, &UIManager::OnMoneyChanged));
  subscribed_ = false;
}

void UIManager::UpgradeCombo(int newCombo) {
  NumberText label;
  label.Append("Combo\nx");
  label.Append(newCombo);
  comboText->SetText(label.View());
  // A combo of 25 gives 1.25; from 40 on the scale stays at 1.4.
  const float scale = 1.0f + static_cast<float>(std::min(newCombo, 40)) / 100.0f;
  // One pulse at a time: the new one starts from wherever the last one got to.
  comboTween_.Kill();
  comboTween_ = engine::Tween::Scale(*comboTextHolder, scale, 0.2f).SetEase(engine::Ease::OutBack, 2.0f);
}

void UIManager::ResetCombo() {
  comboTween_.Kill();
  comboTween_ = engine::Tween::Scale(*comboTextHolder, 0.0f, 0.3f).SetEase(engine::Ease::Linear);
}

void UIManager::PopCoin(int amountCoins) {
  if (!Singleton<LevelManager>::Instance()->IsDisplayingInGameUI()) return;
  realCoinAmount = TargetCoinAmount();
  if (IsCountingUp()) {
    currentCoin->UpdateValue(amountCoins);
    return;
  }
  // No interface pool is a pool with nothing to give: no pop, and the displays catch up later.
  UIPool* interfacePool = UIPool::Instance.Get();
  engine::GameObject* pop = interfacePool ? interfacePool->GetPooledObject("AddedCoin") : nullptr;
  if (!pop) return;
  pop->SetActive(true);
  currentCoin = pop->GetComponent<Coin>();
  currentCoin->Init(amountCoins);
  coinUpdateCoroutine = StartCoroutine(CountUp());
}

bool UIManager::IsCountingUp() const { return engine::Runtime::Current().Scheduler().IsRunning(coinUpdateCoroutine); }

int UIManager::TargetCoinAmount() const {
  const long long total = static_cast<long long>(Extensions::Get(Datakeys::MoneyAmount)) +
                          Singleton<GameManager>::Instance()->UnbankedCoins();
  return static_cast<int>(std::clamp<long long>(total, INT32_MIN, INT32_MAX));
}

void UIManager::OnMoneyChanged(int /*money*/) {
  realCoinAmount = TargetCoinAmount();
  if (IsCountingUp() && coinVisualValue <= realCoinAmount) return;
  coinVisualValue = realCoinAmount;
  SetPlayerCoins(coinVisualValue);
}

engine::Coroutine UIManager::CountUp() {
  while (true) {
    coinShakingAnimation->Restart();
    while (coinVisualValue < realCoinAmount) {
      ++coinVisualValue;
      SetPlayerCoins(coinVisualValue);
      co_await engine::EndOfFrame();
    }
    // The settle; coins that arrive during it, its last frame included, climb again and settle anew.
    for (int countdown = kSettleFrames; countdown > 0 && coinVisualValue >= realCoinAmount;) {
      --countdown;
      co_await engine::EndOfFrame();
      if (countdown == kSettleFrames - kShakeFramesAfterTotal) coinShakingAnimation->Rewind();
    }
    if (coinVisualValue >= realCoinAmount) break;
  }
  currentCoin->Disappear();
  currentCoin = nullptr;
  coinUpdateCoroutine = {};
}

// Raises the shown value at once and leaves realCoinAmount alone, so a count-up in progress has
// that much less to climb.
void UIManager::OnCoinPickedUp(int coinAmount) {
  coinVisualValue += coinAmount;
  SetPlayerCoins(coinVisualValue);
  coinAnimation->Restart();
}

void UIManager::DisplayInGameUI() {
  if (!Singleton<LevelManager>::Instance()->IsDisplayingInGameUI()) inGameCoinSection->SetActive(false);
}

void UIManager::FillVictoryData() {
  const int coins = Extensions::Get(Datakeys::CoinsInLevel);
  NumberText won;
  // Zero is shown without a sign, and a negative amount brings its own minus.
  if (coins > 0) won.Append("+");
  won.Append(coins);
  coinsWonText->SetText(won.View());

  // Truncated toward zero, so a wave just behind the start reads 0.
  const double z = std::trunc(static_cast<double>(PlayerController::Instance->transform().GetPosition().z));
  NumberText distance;
  distance.Append("Distance: ");
  // The clamp keeps the cast within range and the text within the buffer: 10 characters of label,
  // at most 17 of number and 4 of unit make 31 of 32.
  distance.Append(static_cast<long long>(std::clamp(z, -1e15, 1e15)));
  distance.Append(" ft.");
  distanceText->SetText(distance.View());
}

void UIManager::AnimateEndGameUI() {
  for (const auto& animation : winCanvasAnimations) animation->Restart();
}

void UIManager::SetPlayerCoins(int coins) {
  NumberText text;
  text.Append(coins);
  for (const auto& display : playerCoinsTexts) display->SetText(text.View());
}

void UIManager::SetPlayerCoinsMainMenu(int coins) {
  // Calling front on an empty vector is undefined, so a HUD without money displays returns first.
  if (playerCoinsTexts.empty()) return;
  NumberText text;
  text.Append(coins);
  playerCoinsTexts.front()->SetText(text.View());
}

void UIManager::RemoveCoinPositionUsed(int position) {
  // Removes the first match only, and an unknown position changes nothing.
  const auto it = std::find(coinPositionUsed.begin(), coinPositionUsed.end(), position);
  if (it != coinPositionUsed.end()) coinPositionUsed.erase(it);
}
