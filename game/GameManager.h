#pragma once

#include <memory>
#include <string>

#include "data/Singleton.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneEvent.h"
#include "game/PlayerStats.h"
#include "meta/IncrementalDataBase.h"

// The game-flow object of the game scene: binds the persisted values and seeds the first-launch
// defaults at creation, fires _oneFrameLater at the end of the first frame (after every other
// component's one-frame-delayed set-up), handles level start and end, reloads the scene, answers
// the worth of a coin and is where the level's coins are earned.
class GameManager : public Singleton<GameManager> {
 public:
  engine::SceneEvent<> _oneFrameLater;
  engine::Ref<IncrementalDataBase> coinValue;  // the coin-value upgrade record

  // The binding of the current scene load; read by every haptic call site.
  static inline std::shared_ptr<PlayerStats> playerStats;

  void Awake() override;
  void Start() override;

  // Sends the progression event Start with the level number text (CurrentLevel + 1).
  void OnLevelStart();
  // MoneyAmount += CoinsInLevel, then Complete, then a failure pulse when vibrations are on. No
  // guard against a second call: the scene runs it once per level.
  void OnLevelEnd();
  // The one way coins are earned: `coins` coins, each worth the coin value, go into CoinsInLevel
  // (saturating at the int range) and pop on the HUD, while a level is played. Before its start
  // (the level start clears CoinsInLevel) and once its end has banked CoinsInLevel nothing is paid:
  // a building that breaks behind the title or the end screen would otherwise show coins that
  // never reach MoneyAmount.
  void EarnCoins(int coins);
  // The coins of the level being played, not yet in MoneyAmount: CoinsInLevel between level start
  // and level end, 0 before (it still holds the last level's) and after (they are banked).
  int UnbankedCoins() const;
  // Loads the game scene (build index 0) again.
  void ReloadLevel();
  // The level number players see: CurrentLevel + 1, in 64 bits so the last level cannot overflow.
  static std::string LevelNumberText();
  // The coin-value record's current value, read live.
  int GetCoinValue() const;

 private:
  engine::Coroutine OneFrameLater();

  enum class LevelPhase { Waiting, Playing, Banked };
  LevelPhase phase_ = LevelPhase::Waiting;
};
