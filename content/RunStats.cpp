#include "content/RunStats.h"

#include <algorithm>

#include "data/Datakeys.h"
#include "data/Extensions.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/PlayerController.h"

namespace content {

RunStats& RunStats::Get() {
  static RunStats stats;
  return stats;
}

void RunStatsRecorder::Update() {
  const PlayerController* wave = PlayerController::Instance.Get();
  if (!wave || !playing_) return;
  RunStats& stats = RunStats::Get();
  stats.maxCombo = std::max(stats.maxCombo, wave->currentCombo);
  if (wave->isInRushMode && !wasInRush_) ++stats.rushes;
  wasInRush_ = wave->isInRushMode;
  if (!wave->canMove) return;
  const float dt = engine::Time::DeltaTime();
  if (wave->isInRushMode) stats.rushSeconds += dt;
  // On land an obstacle's contact keeps the long shake on and its rate in force; on water it
  // keeps the wave shrinking.
  const bool hit = wave->isGrowingOnWater ? wave->isShrinking : wave->isLongScreenshaking;
  if (hit && !wasHit_) ++stats.obstacleHits;
  wasHit_ = hit;
  const float steady = wave->waveDecreasingRatio;
  if (hit && !wave->isInRushMode && steady > 0) {
    stats.obstacleSeconds += dt * std::max(0.0f, wave->currentWaveDecreasingRatio - steady) / steady;
  }
}

void RunStatsRecorder::OnLevelStarted() {
  const PlayerController* wave = PlayerController::Instance.Get();
  startZ_ = wave ? wave->transform().GetPosition().z : 0;
  playing_ = true;
  wasInRush_ = false;
  wasHit_ = false;
}

void RunStatsRecorder::OnLevelEnded() {
  // A repeated end without a new start must not count the level twice.
  if (!playing_) return;
  playing_ = false;
  RunStats& stats = RunStats::Get();
  ++stats.levels;
  stats.coins += Extensions::Get(Datakeys::CoinsInLevel);
  if (const PlayerController* wave = PlayerController::Instance.Get()) {
    stats.distance += std::max(0.0f, wave->transform().GetPosition().z - startZ_);
  }
}

}  // namespace content
