#include "game/GameManager.h"

#include <string>
#include <variant>

#include "data/Extensions.h"
#include "engine/core/SceneManager.h"
#include "engine/haptics/Haptics.h"
#include "engine/storage/Settings.h"
#include "services/ToviHub.h"

namespace {
constexpr const char* kFirstEverSet = "FirstEverSet";
}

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
  const int level = Extensions::Get(Datakeys::CurrentLevel) + 1;
  ToviHub::Instance().Bridge().TrackProgressionEvent(ProgressionStatus::Start, std::to_string(level), 0);
}

void GameManager::OnLevelEnd() {
  Extensions::Set(Datakeys::MoneyAmount,
                  Extensions::Get(Datakeys::MoneyAmount) + Extensions::Get(Datakeys::CoinsInLevel));
  const int level = Extensions::Get(Datakeys::CurrentLevel) + 1;
  ToviHub::Instance().Bridge().TrackProgressionEvent(ProgressionStatus::Complete, std::to_string(level), 0);
  if (playerStats && playerStats->areVibrationsOn) engine::Haptics::Failure();
}

void GameManager::ReloadLevel() { engine::SceneManager::LoadScene(0); }

int GameManager::GetCoinValue() const { return std::get<int>(coinValue->GetValue()); }
