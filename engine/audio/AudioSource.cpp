/*
 * Connects a scene component to the mixer, which knows its sounds by the component's instance id.
 * While enabled it holds a share of the runtime's frame clock, which OnEnable takes before playing
 * and OnDisable gives back after stopping. Whether a sound is playing is known to the mixer alone;
 * the source asks each time.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioMixer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

void AudioSource::SetVolume(float value) {
  volume_ = std::clamp(value, 0.0f, 1.0f);
  AudioMixer::SetVolume(GetInstanceID(), volume_);
}

void AudioSource::Play() {
  if (!isActiveAndEnabled()) {
    Log::Warning(FormatText("Can not play a disabled audio source on '{0}'", gameObject().name));
    return;
  }
  if (!clip) return;
  if (!AudioMixer::Play(clip, loop, volume_, GetInstanceID(), true)) {
    Log::Warning(FormatText("Audio: no free voice for '{0}' on '{1}'", clip->name, gameObject().name));
  }
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
  if (!isActiveAndEnabled()) {
    Log::Warning(FormatText("Can not play a disabled audio source on '{0}'", gameObject().name));
    return;
  }
  if (!oneShot) return;
  // The volume is fixed at the start: 0.5 with a scale of 0.5 plays at 0.25. The result is
  // ignored, so with every voice busy the sound is dropped silently.
  AudioMixer::Play(oneShot, false, volume_ * std::clamp(volumeScale, 0.0f, 1.0f), GetInstanceID(), false);
}

void AudioSource::Stop() { AudioMixer::Stop(GetInstanceID()); }

bool AudioSource::isPlaying() const { return AudioMixer::IsPlaying(GetInstanceID()); }

void AudioSource::OnEnable() {
  clockRuntime_ = AudioMixer::AttachFrameClock();
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
  Stop();
  AudioMixer::DetachFrameClock(clockRuntime_);
  clockRuntime_ = nullptr;
}

void AudioSource::OnDestroy() { Stop(); }

}  // namespace engine
