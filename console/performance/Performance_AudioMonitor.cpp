/*
 * Measures the audio output once per frame while a listener is known. Init reads the settings and
 * registers for scene loads; UpdateParameters picks the listener and sizes the buffers; Update
 * then either measures or, in ALWAYS mode, searches the main camera for a listener. Measure uses
 * one buffer first for samples and then for spectrum bins, so the level has to be worked out
 * before the analysis overwrites them.
 */
#include "console/performance/Performance_AudioMonitor.h"

#include <algorithm>
#include <cmath>

#include "console/performance/Performance_Limits.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"

using Look = PerformanceManager::LookForAudioListener;

// The scene-load registration is left out on purpose of ownership: the copy starts at -1, so its
// Init registers its own callback and its OnDestroy can't remove the other monitor's.
Performance_AudioMonitor::Performance_AudioMonitor(const Performance_AudioMonitor& other)
    : engine::Component(other),
      m_audioListener(other.m_audioListener),
      m_findAudioListenerInCameraIfNull(other.m_findAudioListenerInCameraIfNull),
      m_FFTWindow(other.m_FFTWindow),
      m_spectrumSize(other.m_spectrumSize),
      m_spectrum(other.m_spectrum),
      m_spectrumHighestValues(other.m_spectrumHighestValues) {}

// An input of 1 gives 0 dB and 0.001 gives -60 dB. For 0 the logarithm is minus infinity, which
// the clamp raises to -160.
float Performance_AudioMonitor::lin2dB(float linear) { return std::clamp(20.0f * std::log10(linear), -160.0f, 0.0f); }

float Performance_AudioMonitor::dBNormalized(float db) { return (db + 160.0f) / 160.0f; }

void Performance_AudioMonitor::Init() {
  m_performanceManager = PerformanceManager::FindFor(*this);
  UpdateParameters();
  // A second Init keeps the existing registration, so a scene load isn't reported twice.
  if (m_sceneListener < 0) {
    engine::Ref<Performance_AudioMonitor> self(this);
    m_sceneListener = engine::SceneManager::AddSceneLoadedListener([self](int buildIndex) {
      if (Performance_AudioMonitor* monitor = self.Get()) monitor->OnSceneLoaded(buildIndex);
    });
  }
}

void Performance_AudioMonitor::OnDestroy() {
  if (m_sceneListener >= 0) engine::SceneManager::RemoveListener(m_sceneListener);
  m_sceneListener = -1;
}

void Performance_AudioMonitor::UpdateParameters() {
  if (const PerformanceManager* manager = m_performanceManager.Get()) {
    m_findAudioListenerInCameraIfNull = manager->FindAudioListenerInCameraIfNull();
    m_audioListener = manager->AudioListener();
    m_FFTWindow = manager->FftWindow();
    m_spectrumSize = Performance_Limits::SpectrumSize(manager->SpectrumSize());
  }
  if (!m_audioListener && m_findAudioListenerInCameraIfNull != Look::NEVER) m_audioListener = FindAudioListener();
  // Both buffers must have the same length, because Measure indexes the peaks by spectrum bin.
  // Reassigning them also clears the held peaks on every parameter update.
  m_spectrum.assign(static_cast<size_t>(m_spectrumSize), 0.0f);
  m_spectrumHighestValues.assign(static_cast<size_t>(m_spectrumSize), 0.0f);
}

engine::AudioListener* Performance_AudioMonitor::FindAudioListener() const {
  engine::Camera* camera = engine::Camera::Main();
  return camera ? camera->GetComponent<engine::AudioListener>() : nullptr;
}

void Performance_AudioMonitor::OnSceneLoaded(int /*buildIndex*/) {
  if (m_findAudioListenerInCameraIfNull == Look::ON_SCENE_LOAD) m_audioListener = FindAudioListener();
}

void Performance_AudioMonitor::Update() {
  if (m_audioListener) {
    Measure(engine::Time::DeltaTime());
  } else if (m_findAudioListenerInCameraIfNull == Look::ALWAYS) {
    // A listener found here is first measured on the next Update.
    m_audioListener = FindAudioListener();
  }
}

void Performance_AudioMonitor::Measure(float dt) {
  const int n = static_cast<int>(m_spectrum.size());
  if (n == 0) return;
  float* data = m_spectrum.data();
  if (!engine::AudioListener::GetOutputData(data, n, 0)) std::fill(m_spectrum.begin(), m_spectrum.end(), 0.0f);
  double squares = 0;
  for (int i = 0; i < n; ++i) squares += static_cast<double>(data[i]) * data[i];
  const float rms = static_cast<float>(std::sqrt(squares / n));
  // An rms of 1 reads 0 dB and 0.5 about -6 dB; silence gives minus infinity, which is raised to
  // -80.
  m_maxDB = std::max(20.0f * std::log10(rms / m_refValue), -80.0f);
  // The same buffer now takes the bin magnitudes; a failed analysis must not leave samples there.
  if (!engine::AudioListener::GetSpectrumData(data, n, 0, m_FFTWindow))
    std::fill(m_spectrum.begin(), m_spectrum.end(), 0.0f);
  for (int j = 0; j < n; ++j) {
    float& h = m_spectrumHighestValues[static_cast<size_t>(j)];
    if (data[j] > h) {
      h = data[j];
    } else {
      // The fall is proportional to the height: with dt = 0.02 a peak of 0.5 drops to 0.48. From
      // dt = 0.5 upwards the peak falls to 0 at once, and the clamp stops it going negative.
      h = std::clamp(h - h * dt * 2.0f, 0.0f, 1.0f);
    }
  }
}

bool Performance_AudioMonitor::SpectrumDataAvailable() const { return m_audioListener.Get() != nullptr; }

engine::AudioListener* Performance_AudioMonitor::Listener() const { return m_audioListener.Get(); }
