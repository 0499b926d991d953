#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

class Runtime;

// Plays a clip once or in a loop at a volume (0..1). Play restarts the source's sound; PlayOneShot
// adds an overlapping sound that Stop also ends. A source stops when it is disabled or destroyed.
// Sounds are not placed in space: every source is heard at its volume on both channels.
class AudioSource : public Component {
 public:
  std::shared_ptr<AudioClip> clip;
  bool loop = false;
  bool playOnAwake = false;  // plays each time it becomes enabled

  bool WantsFrameHooks() const override { return false; }

  float volume() const { return volume_; }
  void SetVolume(float value);  // clamped to 0..1, applies to the playing sound at once

  void Play();
  void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);
  void Stop();
  bool isPlaying() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  float volume_ = 1.0f;
  Runtime* clockRuntime_ = nullptr;
};

}  // namespace engine
