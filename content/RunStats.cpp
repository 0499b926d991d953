/*
 * Adds up what the player achieves over all levels of one process. The recorder reads the wave and
 * the coin count and writes to the single RunStats behind Get(); playing_ is true only between
 * level start and level end, so other frames count nothing.
 */
#include "content/RunStats.h"

#include <algorithm>

#include "data/Datakeys.h"
#include "data/Extensions.h"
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
  // Counts the change into rush mode, not every frame it lasts.
  if (wave->isInRushMode && !wasInRush_) ++stats.rushes;
  wasInRush_ = wave->isInRushMode;
}

void RunStatsRecorder::OnLevelStarted() {
  const PlayerController* wave = PlayerController::Instance.Get();
  startZ_ = wave ? wave->transform().GetPosition().z : 0;
  playing_ = true;
  wasInRush_ = false;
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
