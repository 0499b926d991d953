#pragma once

#include <vector>

namespace content {

// The game's music, synthesised once per process: one eight-second loop (four bars at 120 beats a
// minute, A minor, Am F C G) in three stems that play in step and are crossfaded by mood.
class Music {
 public:
  enum Stem { kCalm = 0, kDriving = 1, kLifted = 2, kStemCount = 3 };
  static constexpr float kBeatsPerMinute = 120;
  static constexpr int kBars = 4;
  static constexpr float kLoopSeconds = kBars * 4 * 60 / kBeatsPerMinute;

  // Mono stems at the mixer's rate, each written so that its end runs on into its start: a pad with
  // a slow arpeggio (the title screen); drums, bass and a quicker arpeggio (play); the same lifted
  // by a lead, brighter hats and a clap (rush).
  static const std::vector<std::vector<float>>& Stems();
};

}  // namespace content
