#include "content/Music.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "content/Sounds.h"

namespace content {
namespace {

constexpr int kRate = Sounds::kRate;
constexpr double kTwoPi = 6.283185307179586;
constexpr float kBeat = 60 / Music::kBeatsPerMinute;
constexpr float kBar = 4 * kBeat;

float Frequency(int midiNote) { return 440.0f * std::pow(2.0f, static_cast<float>(midiNote - 69) / 12.0f); }

// A sine table read with linear interpolation: the loop is millions of oscillator samples.
class SineTable {
 public:
  static constexpr int kSize = 4096;
  SineTable() {
    for (int i = 0; i <= kSize; ++i) table_[static_cast<size_t>(i)] = static_cast<float>(std::sin(kTwoPi * i / kSize));
  }
  // phase in turns, any value >= 0
  float operator()(double phase) const {
    const double turns = phase - std::floor(phase);
    const double at = turns * kSize;
    const auto i = static_cast<size_t>(at);
    const float f = static_cast<float>(at - static_cast<double>(i));
    return table_[i] + (table_[i + 1] - table_[i]) * f;
  }

 private:
  std::array<float, kSize + 1> table_{};
};

const SineTable& Sine() {
  static const SineTable table;
  return table;
}

// How a note's loudness moves: up over `attack`, then falling by e^(-decay t) while held for
// `hold` seconds, then down to silence over `release`. Starts and ends at zero, so no note clicks.
struct Envelope {
  float attack = 0.005f, decay = 0, hold = 0.2f, release = 0.05f;
  float Length() const { return hold + release; }
  float At(float t) const {
    float a = t < attack ? t / attack : 1.0f;
    if (decay > 0) a *= std::exp(-decay * t);
    if (t > hold) a *= std::max(0.0f, 1.0f - (t - hold) / release);
    return a;
  }
};

// Partials of a tone: (multiple of the fundamental, amplitude).
struct Partial {
  float multiple, amplitude;
};

class LoopWriter {
 public:
  explicit LoopWriter(std::vector<float>& loop) : loop_(loop) {}

  // A tone from `start` seconds into the loop, written round its end into its start.
  template <size_t N>
  void Tone(float start, float frequency, float amplitude, const Envelope& env, const std::array<Partial, N>& partials,
            float vibrato = 0) {
    const SineTable& sine = Sine();
    const int frames = static_cast<int>(env.Length() * kRate);
    const size_t first = Index(start);
    for (int i = 0; i < frames; ++i) {
      const float t = static_cast<float>(i) / kRate;
      const double cycles = static_cast<double>(frequency) * t +
                            (vibrato > 0 ? vibrato * sine(5.5 * t) / (kTwoPi * 5.5) * frequency : 0.0);
      float s = 0;
      for (const Partial& p : partials) s += p.amplitude * sine(cycles * p.multiple);
      Add(first + static_cast<size_t>(i), s * amplitude * env.At(t));
    }
  }

  // A kick: a sine gliding down from 150 Hz to 45 Hz, dying fast.
  void Kick(float start, float amplitude) {
    const SineTable& sine = Sine();
    const Envelope env{0.002f, 9.0f, 0.3f, 0.05f};
    const int frames = static_cast<int>(env.Length() * kRate);
    const size_t first = Index(start);
    double phase = 0;
    for (int i = 0; i < frames; ++i) {
      const float t = static_cast<float>(i) / kRate;
      phase += (45.0 + 105.0 * std::exp(-t * 28.0)) / kRate;
      Add(first + static_cast<size_t>(i), sine(phase) * amplitude * env.At(t));
    }
  }

  // Noise, high-passed for hats (bright) or left full for a clap; a seeded generator per hit.
  void Noise(float start, float amplitude, const Envelope& env, bool bright, uint32_t seed) {
    const int frames = static_cast<int>(env.Length() * kRate);
    const size_t first = Index(start);
    uint32_t state = seed * 2654435761u + 1;
    float previous = 0;
    for (int i = 0; i < frames; ++i) {
      state ^= state << 13;
      state ^= state >> 17;
      state ^= state << 5;
      const float white = static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
      const float s = bright ? (white - previous) * 0.5f : white;
      previous = white;
      Add(first + static_cast<size_t>(i), s * amplitude * env.At(static_cast<float>(i) / kRate));
    }
  }

 private:
  size_t Index(float seconds) const { return static_cast<size_t>(std::lround(seconds * kRate)) % loop_.size(); }
  void Add(size_t at, float value) { loop_[at % loop_.size()] += value; }
  std::vector<float>& loop_;
};

// Am, F, C, G: the notes of each bar's chord and its bass root.
struct Chord {
  std::array<int, 3> notes;
  int bass;
};
constexpr std::array<Chord, Music::kBars> kChords = {{
    {{57, 60, 64}, 45},  // A minor
    {{57, 60, 65}, 41},  // F
    {{55, 60, 64}, 48},  // C
    {{55, 59, 62}, 43},  // G
}};

constexpr std::array<Partial, 3> kPad = {{{1, 0.6f}, {1.003f, 0.5f}, {2, 0.15f}}};
constexpr std::array<Partial, 2> kBell = {{{1, 0.8f}, {3, 0.2f}}};
constexpr std::array<Partial, 3> kBass = {{{1, 0.8f}, {2, 0.35f}, {3, 0.15f}}};
constexpr std::array<Partial, 4> kLead = {{{1, 0.6f}, {2, 0.25f}, {3, 0.15f}, {5, 0.06f}}};

void Pad(LoopWriter& w, float amplitude) {
  const Envelope env{0.6f, 0, kBar, 0.9f};  // each chord swells in and rings over the next
  for (int bar = 0; bar < Music::kBars; ++bar) {
    for (int note : kChords[static_cast<size_t>(bar)].notes) w.Tone(bar * kBar, Frequency(note), amplitude, env, kPad);
  }
}

// The chord's notes an octave up, rising and falling, `perBeat` notes to a beat.
void Arpeggio(LoopWriter& w, int perBeat, float amplitude, float decay) {
  const float step = kBeat / static_cast<float>(perBeat);
  const Envelope env{0.004f, decay, step * 1.8f, 0.06f};
  constexpr std::array<int, 4> kOrder = {0, 1, 2, 1};
  for (int bar = 0; bar < Music::kBars; ++bar) {
    const Chord& chord = kChords[static_cast<size_t>(bar)];
    for (int i = 0; i < 4 * perBeat; ++i) {
      const int note = chord.notes[static_cast<size_t>(kOrder[static_cast<size_t>(i % 4)])] + 12;
      w.Tone(bar * kBar + i * step, Frequency(note), amplitude, env, kBell);
    }
  }
}

void Drums(LoopWriter& w, float amplitude, bool sixteenthHats, bool clap) {
  for (int beat = 0; beat < Music::kBars * 4; ++beat) {
    const float at = beat * kBeat;
    w.Kick(at, amplitude);
    const int hats = sixteenthHats ? 4 : 2;
    for (int h = sixteenthHats ? 0 : 1; h < hats; ++h) {
      w.Noise(at + h * kBeat / static_cast<float>(hats), amplitude * (h % 2 ? 0.35f : 0.2f), {0.001f, 45, 0.06f, 0.02f},
              true, static_cast<uint32_t>(beat * 8 + h));
    }
    if (clap && beat % 2 == 1) w.Noise(at, amplitude * 0.45f, {0.002f, 22, 0.16f, 0.04f}, false, 1000u + beat);
  }
}

void Bass(LoopWriter& w, float amplitude) {
  const float step = kBeat / 2;
  const Envelope env{0.004f, 4.0f, step * 0.9f, 0.03f};
  for (int bar = 0; bar < Music::kBars; ++bar) {
    const int root = kChords[static_cast<size_t>(bar)].bass;
    for (int i = 0; i < 8; ++i) {
      // Root on the beats, its octave between: a driving line.
      w.Tone(bar * kBar + i * step, Frequency(i % 2 ? root + 12 : root), amplitude, env, kBass);
    }
  }
}

// A short motif over the chords, two octaves above the pad.
void Lead(LoopWriter& w, float amplitude) {
  struct Note {
    float beat, beats;
    int chordTone, octave;
  };
  constexpr std::array<Note, 5> kMotif = {
      {{0, 1.5f, 2, 1}, {1.5f, 0.5f, 1, 1}, {2, 1, 0, 1}, {3, 0.5f, 1, 1}, {3.5f, 0.5f, 2, 1}}};
  for (int bar = 0; bar < Music::kBars; ++bar) {
    const Chord& chord = kChords[static_cast<size_t>(bar)];
    for (const Note& n : kMotif) {
      const Envelope env{0.02f, 0.8f, n.beats * kBeat * 0.9f, 0.08f};
      const int note = chord.notes[static_cast<size_t>(n.chordTone)] + 12 * n.octave;
      w.Tone(bar * kBar + n.beat * kBeat, Frequency(note), amplitude, env, kLead, 0.004f);
    }
  }
}

// Scales a stem to a loudness (RMS), keeping its peaks under `peakLimit`.
void ScaleLoudness(std::vector<float>& samples, float rms, float peakLimit) {
  double sum = 0;
  float peak = 0;
  for (float s : samples) {
    sum += static_cast<double>(s) * s;
    peak = std::max(peak, std::abs(s));
  }
  if (sum <= 0) return;
  const float now = static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
  const float gain = std::min(rms / now, peakLimit / peak);
  for (float& s : samples) s *= gain;
}

}  // namespace

const std::vector<std::vector<float>>& Music::Stems() {
  static const std::vector<std::vector<float>> stems = [] {
    const auto length = static_cast<size_t>(std::lround(kLoopSeconds * kRate));
    std::vector<std::vector<float>> out(kStemCount, std::vector<float>(length, 0.0f));
    {
      LoopWriter calm(out[kCalm]);
      Pad(calm, 0.16f);
      Arpeggio(calm, 1, 0.1f, 3.0f);
    }
    {
      LoopWriter driving(out[kDriving]);
      Pad(driving, 0.08f);
      Arpeggio(driving, 4, 0.06f, 9.0f);
      Bass(driving, 0.3f);
      Drums(driving, 0.5f, false, false);
    }
    {
      LoopWriter lifted(out[kLifted]);
      Pad(lifted, 0.1f);
      Arpeggio(lifted, 4, 0.07f, 7.0f);
      Bass(lifted, 0.32f);
      Drums(lifted, 0.55f, true, true);
      Lead(lifted, 0.16f);
    }
    // Each mood a little louder than the one before, peaks with room left for the sound effects.
    ScaleLoudness(out[kCalm], 0.09f, 0.6f);
    ScaleLoudness(out[kDriving], 0.12f, 0.75f);
    ScaleLoudness(out[kLifted], 0.14f, 0.8f);
    return out;
  }();
  return stems;
}

}  // namespace content
