#pragma once

#include "engine/audio/FFTWindow.h"
#include "engine/core/Component.h"

namespace engine {

class Runtime;

// The scene's ear, normally on the main camera. The level meters look for it before they measure;
// the readings themselves are of the whole mixed output (see AudioMixer).
class AudioListener : public Component {
 public:
  bool WantsFrameHooks() const override { return false; }

  // The last `count` output samples of a channel (0 left, 1 right).
  static bool GetOutputData(float* samples, int count, int channel);
  // The spectrum of a channel into `count` bins, a power of two from 64 to 8192.
  static bool GetSpectrumData(float* out, int count, int channel, FFTWindow window);

  void OnEnable() override;
  void OnDisable() override;

 private:
  Runtime* clockRuntime_ = nullptr;
};

}  // namespace engine
