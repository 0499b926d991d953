#pragma once

#include <array>
#include <cstdint>

// The frame-rate ring behind the FPS monitor: one rate per frame (1 / frame time, rounded), the
// mean of the samples held and the "1% low" and "0.1% low" (means of the slowest 1% and 0.1%).
// Plain data, so the command line's summary computes its figures exactly as the overlay does.
class Performance_FpsSamples {
 public:
  static constexpr int16_t kCapacity = 1024;

  enum class SortMode {
    Incremental,  // keep the sorted copy up to date: move one entry per frame
    FullSort,     // copy the ring and sort it every frame
  };

  Performance_FpsSamples() { Reset(); }

  void Reset();
  // Adds one frame. A frame with no time (0, negative or not a number) is skipped and changes
  // nothing; a rate above the 16-bit range saturates at 32767. Returns whether it was taken.
  bool AddFrame(float unscaledDeltaTime);

  void SetSortMode(SortMode mode) { m_sortMode = mode; }
  // Low sample counts: capacity / 100 and capacity / 1000 (integer division).
  void UpdateParameters();

  int16_t CurrentFPS() const { return m_currentFps; }
  int16_t AverageFPS() const { return m_averageFps; }
  int16_t OnePercentFPS() const { return m_onePercentFps; }
  int16_t Zero1PercentFps() const { return m_zero1PercentFps; }
  int16_t Count() const { return m_fpsSamplesCount; }
  float UnscaledDeltaTime() const { return m_unscaledDeltaTime; }
  const std::array<int16_t, kCapacity>& Sorted() const { return m_fpsSamplesSorted; }

  // The rate of a frame time as the ring stores it.
  static int16_t RateOf(float unscaledDeltaTime);

 private:
  void Resort(int16_t removed, int16_t added);

  std::array<int16_t, kCapacity> m_fpsSamples{};
  std::array<int16_t, kCapacity> m_fpsSamplesSorted{};
  int16_t m_fpsSamplesCapacity = kCapacity;
  int16_t m_onePercentSamples = kCapacity / 100;
  int16_t m_zero1PercentSamples = kCapacity / 1000;
  int16_t m_fpsSamplesCount = 0;
  int16_t m_indexSample = 0;
  int32_t m_sum = 0;
  float m_unscaledDeltaTime = 0;
  int16_t m_currentFps = 0, m_averageFps = 0, m_onePercentFps = 0, m_zero1PercentFps = 0;
  SortMode m_sortMode = SortMode::Incremental;
};
