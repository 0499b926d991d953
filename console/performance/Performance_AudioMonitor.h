#pragma once

#include <vector>

#include "console/performance/PerformanceManager.h"
#include "engine/audio/FFTWindow.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioListener;
}

// Listens to the mixed output while the scene has an audio listener: the level in dB every frame,
// the spectrum of channel 0, and a slowly falling highest value per bin.
class Performance_AudioMonitor : public engine::Component {
 public:
  static constexpr float m_refValue = 1.0f;

  const std::vector<float>& Spectrum() const { return m_spectrum; }
  const std::vector<float>& SpectrumHighestValues() const { return m_spectrumHighestValues; }
  float MaxDB() const { return m_maxDB; }
  bool SpectrumDataAvailable() const;
  engine::AudioListener* Listener() const;
  int SpectrumSize() const { return m_spectrumSize; }

  void Init();
  void UpdateParameters();
  engine::AudioListener* FindAudioListener() const;
  void OnSceneLoaded(int buildIndex);

  static float lin2dB(float linear);
  static float dBNormalized(float db);

  // One frame: output samples into the spectrum buffer, the level, then the spectrum and held
  // peaks; `dt` is the scaled frame time the peaks fall with.
  void Measure(float dt);

  void Awake() override { Init(); }
  void Update() override;
  void OnDestroy() override;

  Performance_AudioMonitor() = default;
  Performance_AudioMonitor(const Performance_AudioMonitor& other);

 private:
  engine::Ref<PerformanceManager> m_performanceManager;
  engine::Ref<engine::AudioListener> m_audioListener;
  PerformanceManager::LookForAudioListener m_findAudioListenerInCameraIfNull =
      PerformanceManager::LookForAudioListener::ON_SCENE_LOAD;
  engine::FFTWindow m_FFTWindow = engine::FFTWindow::Blackman;
  int m_spectrumSize = 512;
  std::vector<float> m_spectrum = std::vector<float>(512, 0.0f);
  std::vector<float> m_spectrumHighestValues = std::vector<float>(512, 0.0f);
  float m_maxDB = 0;
  int m_sceneListener = -1;
};
