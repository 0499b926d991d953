#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioMixer.h"

namespace engine {

bool AudioListener::GetOutputData(float* samples, int count, int channel) {
  return AudioMixer::GetOutputData(samples, count, channel);
}

bool AudioListener::GetSpectrumData(float* out, int count, int channel, FFTWindow window) {
  return AudioMixer::GetSpectrumData(out, count, channel, window);
}

// The listener keeps the output advancing even when nothing plays, so meters read real silence.
void AudioListener::OnEnable() { clockRuntime_ = AudioMixer::AttachFrameClock(); }

void AudioListener::OnDisable() {
  AudioMixer::DetachFrameClock(clockRuntime_);
  clockRuntime_ = nullptr;
}

}  // namespace engine
