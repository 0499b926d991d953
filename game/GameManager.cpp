#include "game/GameManager.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <variant>

#include "data/Extensions.h"
#include "engine/core/SceneManager.h"
#include "engine/haptics/Haptics.h"
#include "engine/storage/Settings.h"
#include "game/UIManager.h"
#include "services/ToviHub.h"

namespace {
constexpr const char* kFirstEverSet = "FirstEverSet";
}  // namespace

void GameManager::Awake() {
  // Let the previous load's binding go first: bound while it still listened, the -1 of the new
  // binding would be written to the settings store.
  playerStats.reset();
  playerStats = PlayerStats::Create();
  if (engine::Settings::HasKey(kFirstEverSet)) return;
  engine::Settings::SetInt(kFirstEverSet, 1);
  // The bindings exist already, so both values reach the settings store at once.
  Extensions::Set(Datakeys::UsingVibrations, 1);
  Extensions::Set(Datakeys::MoneyAmount, 10);
}

void GameManager::Start() { StartCoroutine(OneFrameLater()); }

engine::Coroutine GameManager::OneFrameLater() {
  co_await engine::NextFrame();
  // The other components' one-frame-delayed set-ups resume in this same frame, in no set order;
  // waiting for its end lets every one of them finish before the listeners run.
  co_await engine::EndOfFrame();
  _oneFrameLater.Invoke();
}

void GameManager::OnLevelStart() {
  phase_ = LevelPhase::Playing;
  ToviHub::Instance().Bridge().TrackProgressionEvent(ProgressionStatus::Start, LevelNumberText(), 0);
}

void GameManager::OnLevelEnd() {
  // Banked before the money changes: what the HUD shows then counts the level's coins once.
  phase_ = LevelPhase::Banked;
  // Money saturates at the int range rather than wrapping to a negative balance.
  const int64_t money = int64_t{Extensions::Get(Datakeys::MoneyAmount)} + Extensions::Get(Datakeys::CoinsInLevel);
  Extensions::Set(Datakeys::MoneyAmount, static_cast<int>(std::clamp<int64_t>(money, INT_MIN, INT_MAX)));
  ToviHub::Instance().Bridge().TrackProgressionEvent(ProgressionStatus::Complete, LevelNumberText(), 0);
  if (playerStats && playerStats->areVibrationsOn) engine::Haptics::Failure();
}

void GameManager::EarnCoins(int coins) {
  if (phase_ != LevelPhase::Playing) return;
  const int before = Extensions::Get(Datakeys::CoinsInLevel);
  const int64_t total = int64_t{before} + int64_t{coins} * GetCoinValue();
  const int after = static_cast<int>(std::clamp<int64_t>(total, INT_MIN, INT_MAX));
  if (after == before) return;  // nothing credited, nothing to show
  Extensions::Set(Datakeys::CoinsInLevel, after);
  Singleton<UIManager>::Instance()->PopCoin(coins);
}

std::string GameManager::LevelNumberText() {
  return std::to_string(int64_t{Extensions::Get(Datakeys::CurrentLevel)} + 1);
}

int GameManager::UnbankedCoins() const {
  return phase_ == LevelPhase::Playing ? Extensions::Get(Datakeys::CoinsInLevel) : 0;
}

void GameManager::ReloadLevel() { engine::SceneManager::LoadScene(0); }

int GameManager::GetCoinValue() const { return std::get<int>(coinValue->GetValue()); }
