#pragma once

#include "content/Music.h"
#include "engine/core/Component.h"

namespace engine {
class Runtime;
}

namespace content {

// Keeps the music loop going and its mood in step with the game: calm while the wave waits (the
// title and end screens), driving in play, lifted in rush. The mixer glides the stems' gains, so a
// change of mood crossfades; the loop runs on across scene loads, so a new level never restarts it.
class MusicPlayer : public engine::Component {
 public:
  // The share of full scale the music plays at: the sound effects stay on top of it.
  static constexpr float kLevel = 0.55f;

  static Music::Stem MoodOf(bool waveMoving, bool inRush);

  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;

  Music::Stem Mood() const { return mood_; }

 private:
  void Apply(Music::Stem mood);

  Music::Stem mood_ = Music::kCalm;
  engine::Runtime* clockRuntime_ = nullptr;
};

}  // namespace content
