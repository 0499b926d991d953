/*
 * Keeps a ring of frame rates beside a sorted copy of it, so the low figures need no full sort per
 * frame in incremental mode. AddFrame drives it all: it computes the rate, replaces the oldest
 * slot, adjusts the running sum, lets Resort mirror the swap and then reads the lows. The copy
 * must hold the same values as the ring, unfilled zeros included, because Resort finds the
 * outgoing value by searching for it.
 */
#include "console/performance/Performance_FpsSamples.h"

#include <algorithm>
#include <cmath>
#include <cstring>

void Performance_FpsSamples::Reset() {
  m_fpsSamples.fill(0);
  m_fpsSamplesSorted.fill(0);
  m_fpsSamplesCount = 0;
  // The first sample goes to position 0, "after" the last one.
  m_indexSample = static_cast<int16_t>(m_fpsSamplesCapacity - 1);
  m_sum = 0;
  m_unscaledDeltaTime = 0;
  m_currentFps = m_averageFps = m_onePercentFps = m_zero1PercentFps = 0;
  UpdateParameters();
}

void Performance_FpsSamples::UpdateParameters() {
  m_onePercentSamples = static_cast<int16_t>(m_fpsSamplesCapacity / 100);
  m_zero1PercentSamples = static_cast<int16_t>(m_fpsSamplesCapacity / 1000);
}

int16_t Performance_FpsSamples::RateOf(float unscaledDeltaTime) {
  // Rounded to nearest, halves to even (the default rounding mode).
  const double rate = std::nearbyint(1.0 / static_cast<double>(unscaledDeltaTime));
  return static_cast<int16_t>(std::min(rate, 32767.0));
}

void Performance_FpsSamples::Resort(int16_t removed, int16_t added) {
  int16_t* sorted = m_fpsSamplesSorted.data();
  const int n = m_fpsSamplesCapacity;
  if (m_sortMode == SortMode::FullSort) {
    std::copy(m_fpsSamples.begin(), m_fpsSamples.end(), m_fpsSamplesSorted.begin());
    std::sort(m_fpsSamplesSorted.begin(), m_fpsSamplesSorted.end());
    return;
  }
  // The removed value is in the sorted copy; slide the entries between its place and the new
  // value's place by one and drop the new value in.
  if (added == removed) return;
  int16_t* at = std::lower_bound(sorted, sorted + n, removed);
  if (added > removed) {
    // In {10, 20, 30, 40}, replacing 20 by 35 finds 40 here, moves 30 one place down and writes 35
    // before 40: {10, 30, 35, 40}.
    int16_t* to = std::lower_bound(at + 1, sorted + n, added);  // first entry >= added
    std::memmove(at, at + 1, static_cast<size_t>(to - at - 1) * sizeof(int16_t));
    *(to - 1) = added;
  } else {
    // In {10, 20, 30, 40}, replacing 30 by 15 finds 20 here, moves it one place up and writes 15
    // in its old place: {10, 15, 20, 40}.
    int16_t* to = std::upper_bound(sorted, at, added);  // first entry > added
    std::memmove(to + 1, to, static_cast<size_t>(at - to) * sizeof(int16_t));
    *to = added;
  }
}

bool Performance_FpsSamples::AddFrame(float unscaledDeltaTime) {
  if (!(unscaledDeltaTime > 0)) return false;
  m_unscaledDeltaTime = unscaledDeltaTime;
  m_currentFps = RateOf(unscaledDeltaTime);

  m_indexSample = static_cast<int16_t>((m_indexSample + 1) % m_fpsSamplesCapacity);
  // While the ring is filling this is the 0 left by Reset, so the sum then only gains the new
  // rate.
  const int16_t removed = m_fpsSamples[static_cast<size_t>(m_indexSample)];
  m_fpsSamples[static_cast<size_t>(m_indexSample)] = m_currentFps;
  if (m_fpsSamplesCount < m_fpsSamplesCapacity) ++m_fpsSamplesCount;
  m_sum += m_currentFps - removed;
  m_averageFps = static_cast<int16_t>(m_sum / m_fpsSamplesCount);

  Resort(removed, m_currentFps);

  const int n = std::min(m_fpsSamplesCount, m_onePercentSamples);
  if (n >= 1) {
    const int zero1 = std::min(m_fpsSamplesCount, m_zero1PercentSamples);
    // Unfilled slots are 0 and sort to the front, as rates are not negative. With 100 samples
    // held, the real ones start at 1024 - 100 = 924.
    const int first = m_fpsSamplesCapacity - m_fpsSamplesCount;
    int32_t sum = 0;
    for (int i = 0; i < n; ++i) {
      sum += m_fpsSamplesSorted[static_cast<size_t>(first + i)];
      if (i + 1 == zero1) m_zero1PercentFps = static_cast<int16_t>(sum / m_zero1PercentSamples);
    }
    m_onePercentFps = static_cast<int16_t>(sum / m_onePercentSamples);
  }
  return true;
}
