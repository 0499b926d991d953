#include "content/MusicPlayer.h"

#include "engine/audio/AudioMixer.h"
#include "game/PlayerController.h"

namespace content {

Music::Stem MusicPlayer::MoodOf(bool waveMoving, bool inRush) {
  if (!waveMoving) return Music::kCalm;
  return inRush ? Music::kLifted : Music::kDriving;
}

void MusicPlayer::OnEnable() { clockRuntime_ = engine::AudioMixer::AttachFrameClock(); }

void MusicPlayer::OnDisable() {
  engine::AudioMixer::DetachFrameClock(clockRuntime_);
  clockRuntime_ = nullptr;
}

void MusicPlayer::Start() {
  if (!engine::AudioMixer::IsMusicPlaying()) engine::AudioMixer::PlayMusic(Music::Stems());
  Update();
  Apply(mood_);
}

void MusicPlayer::Update() {
  const PlayerController* wave = PlayerController::Instance.Get();
  const Music::Stem mood = MoodOf(wave && wave->canMove, wave && wave->isInRushMode);
  if (mood != mood_) Apply(mood);
}

void MusicPlayer::Apply(Music::Stem mood) {
  mood_ = mood;
  for (int stem = 0; stem < Music::kStemCount; ++stem) {
    engine::AudioMixer::SetMusicGain(stem, stem == mood ? kLevel : 0.0f);
  }
}

}  // namespace content
