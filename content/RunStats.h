#pragma once

#include <cstdint>

#include "engine/core/Component.h"

namespace content {

// What a run of the game achieved, over every level played since the process started: read by
// the executable's summary line.
struct RunStats {
  int levels = 0;        // levels that ended (the wave's size reached zero)
  int64_t coins = 0;     // coins earned over those levels (their CoinsInLevel at the end)
  double distance = 0;   // units the wave travelled while levels were played
  int maxCombo = 0;      // the longest combo reached
  int rushes = 0;        // rush modes started
  double rushSeconds = 0;  // seconds of play in rush mode
  int obstacleHits = 0;    // run-ins with obstacles (contacts after a spell without one)
  // Seconds of play the obstacles cost: the size they took beyond the steady shrink, in seconds of
  // that shrink.
  double obstacleSeconds = 0;

  static RunStats& Get();
};

// The scene's recorder of RunStats: watches the wave each frame and is told of level start and
// end by the scene's handlers.
class RunStatsRecorder : public engine::Component {
 public:
  void Update() override;
  void OnLevelStarted();
  // After GameManager.OnLevelEnd, so CoinsInLevel holds the level's coins.
  void OnLevelEnded();

 private:
  float startZ_ = 0;
  bool playing_ = false;
  bool wasInRush_ = false;
  bool wasHit_ = false;
};

}  // namespace content
