#pragma once

#include <cstdint>

#include "content/AutoplayStyle.h"
#include "content/SeededRandom.h"
#include "engine/core/Types.h"

namespace content {

// Plays the game the way a player does, through the real input path: before each frame it looks
// at the screen's controls and the world ahead of the wave, and pushes pointer presses, moves and
// releases into the platform's event queue, which the canvases deliver like a finger's. It taps
// to start, buys an upgrade when one is affordable, steers towards buildings and away from
// obstacles by dragging sideways, and taps continue on the end screen. Its style decides only the
// steering: idle never touches the screen in play, random picks a new heading at random every
// little while from its own generator (seeded by the run's seed, so a run repeats).
class AutoplayDriver {
 public:
  explicit AutoplayDriver(AutoplayStyle style = AutoplayStyle::Best, uint64_t seed = 0);
  void BeforeFrame(float deltaTime);

  // Off: it starts each level without buying, so every level is played by the same wave.
  bool buysUpgrades = true;

 private:
  void Tap(engine::Vector2 at);
  void Steer(float deltaTime);
  void Release();
  // The heading, in degrees from +z, that the wave should take from where it is.
  float DesiredYaw() const;
  // The heading the style asks for at a new decision.
  float DecideYaw();

  bool tapping_ = false;   // a tap went down last frame and goes up this one
  bool dragging_ = false;  // the steering finger is down
  engine::Vector2 pointer_{0, 0};
  float waited_ = 0;  // seconds the current screen has been shown
  int screen_ = -1;   // which screen waited_ counts for
  float sinceDecision_ = 1;
  float desiredYaw_ = 0;
  AutoplayStyle style_;
  SeededRandom random_;
  float sinceRandomTurn_ = 0;
};

}  // namespace content
