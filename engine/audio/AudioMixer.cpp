#include "engine/audio/AudioMixer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/MusicBus.h"
#include "engine/audio/OutputTap.h"
#include "engine/audio/SpectrumAnalyzer.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/System.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

constexpr int kDeviceBlockFrames = 1024;
constexpr int kMixBlockFrames = 1024;
constexpr int kFrameClockOrder = 900;      // after tweens and animators: they may start sounds
constexpr float kMuteFadeSeconds = 0.02f;  // long enough not to click, short enough to feel at once

// One playing slot; its index is also the SDL2_mixer channel number. Owner 0 marks a slot nobody
// holds, and a finished voice keeps its owner until it is halted. `main` singles out the voice
// that a source restarts and whose volume it can change.
struct Voice {
  std::shared_ptr<AudioClip> clip;
  int64_t owner = 0;
  bool main = false;
  bool loop = false;
  bool playing = false;  // frame clock; with a device SDL2_mixer knows
  int volume = MIX_MAX_VOLUME;
  size_t frame = 0;  // frame clock read position
};

// Uses unscaled time, so sound keeps its speed when game time is slowed or paused.
class FrameClockSystem : public System {
 public:
  void AfterUpdate() override { AudioMixer::Tick(Time::UnscaledDeltaTime()); }
};

// One clock per runtime, shared by its `users`. The system sits behind a unique_ptr because the
// runtime is given its raw address, which must not change when the vector moves its entries.
struct ClockEntry {
  Runtime* runtime = nullptr;
  int users = 0;
  std::unique_ptr<FrameClockSystem> system;
};

struct MixerState {
  bool open = false;
  bool device = false;
  bool sdlAudioInit = false;
  std::array<Voice, AudioMixer::kVoiceCount> voices;
  OutputTap tap;
  SpectrumAnalyzer analyzer;
  std::vector<float> block = std::vector<float>(kMixBlockFrames * AudioMixer::kChannels);
  std::vector<float> samples = std::vector<float>(AudioMixer::kMaxOutputSamples);
  double pendingFrames = 0;
  std::vector<ClockEntry> clocks;
  MusicBus music{AudioMixer::kSampleRate};
  std::atomic<bool> muted{false};
  float outputGain = 1;  // the reader's: glides towards 0 when muted, 1 when not

  // At exit the audio thread must stop before the tap and the clips it reads go away.
  ~MixerState() {
    if (!device) return;
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    device = false;
  }
};

MixerState& State() {
  static MixerState state;
  return state;
}

// Rounds to SDL2_mixer's 128 steps: 0.5 becomes 64, and 0.003 rounds to 0, which is silent.
int ToMixVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

// After the voices: the music, then the mute gain over both.
void FinishMix(MixerState& s, float* out, int frames) {
  s.music.MixInto(out, frames);
  const float target = s.muted.load(std::memory_order_relaxed) ? 0.0f : 1.0f;
  if (s.outputGain == 1.0f && target == 1.0f) return;
  const float step = 1.0f / (kMuteFadeSeconds * AudioMixer::kSampleRate);
  float gain = s.outputGain;
  for (int i = 0; i < frames; ++i) {
    if (gain != target) gain += std::clamp(target - gain, -step, step);
    for (int c = 0; c < AudioMixer::kChannels; ++c) out[i * AudioMixer::kChannels + c] *= gain;
  }
  s.outputGain = gain;
}

void PostMix(void* /*udata*/, Uint8* stream, int length) {
  // Audio thread: no allocation, no lock; the stream is ours to change before it plays.
  MixerState& s = State();
  const int frames = length / static_cast<int>(sizeof(float) * AudioMixer::kChannels);
  float* out = reinterpret_cast<float*>(stream);
  FinishMix(s, out, frames);
  s.tap.Write(out, frames);
}

// Runs `change` while the audio thread is outside the post-mix callback: setting the callback
// takes the device's lock, so once it returns the callback is not running.
template <class Change>
void WithPostMixStopped(MixerState& s, Change change) {
  if (s.device) Mix_SetPostMix(nullptr, nullptr);
  change();
  if (s.device) Mix_SetPostMix(&PostMix, nullptr);
}

bool EnvSaysDummy() {
  const char* driver = std::getenv("SDL_AUDIODRIVER");
  return driver && SDL_strcasecmp(driver, "dummy") == 0;
}

bool OpenDevice(MixerState& s) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    // A machine without sound is no fault of the game: an info line, not a problem to report.
    Log::Info(FormatText("Audio: no sound system ({0}); mixing from the frame clock", SDL_GetError()));
    return false;
  }
  s.sdlAudioInit = true;
  const char* driver = SDL_GetCurrentAudioDriver();
  if (driver && SDL_strcasecmp(driver, "dummy") == 0) return false;
  // No format changes allowed: SDL converts to the hardware, the mix stays float stereo 48 kHz.
  if (Mix_OpenAudioDevice(AudioMixer::kSampleRate, AUDIO_F32SYS, AudioMixer::kChannels, kDeviceBlockFrames, nullptr,
                          0) != 0) {
    Log::Info(FormatText("Audio: no sound device ({0}); mixing from the frame clock", Mix_GetError()));
    return false;
  }
  int rate = 0, channels = 0;
  Uint16 format = 0;
  if (!Mix_QuerySpec(&rate, &format, &channels) || rate != AudioMixer::kSampleRate || format != AUDIO_F32SYS ||
      channels != AudioMixer::kChannels) {
    Log::Warning("Audio: the sound device refused float stereo 48 kHz; mixing from the frame clock");
    Mix_CloseAudio();
    return false;
  }
  Mix_AllocateChannels(AudioMixer::kVoiceCount);
  Mix_SetPostMix(&PostMix, nullptr);
  return true;
}

// Tests `open` rather than Open's result, which is false on the frame clock even though the mixer
// works there.
bool EnsureOpen() {
  if (!State().open) AudioMixer::Open(AudioOutputMode::Auto);
  return State().open;
}

bool VoicePlaying(const MixerState& s, int index) {
  return s.device ? Mix_Playing(index) != 0 : s.voices[static_cast<size_t>(index)].playing;
}

// Stops a slot and clears its ownership. The halt comes before the clip is released, because
// dropping the last reference frees the samples the audio thread reads.
void HaltVoice(MixerState& s, int index) {
  Voice& v = s.voices[static_cast<size_t>(index)];
  if (s.device) Mix_HaltChannel(index);  // returns once the audio thread no longer reads it
  v.playing = false;
  v.clip.reset();
  v.owner = 0;
  v.main = false;
}

// Adds `frames` frames of every playing voice into out (interleaved stereo).
void MixVoices(MixerState& s, float* out, int frames) {
  std::fill(out, out + static_cast<size_t>(frames) * AudioMixer::kChannels, 0.0f);
  for (Voice& v : s.voices) {
    if (!v.playing || !v.clip) continue;
    const std::vector<float>& src = v.clip->MixBuffer(AudioMixer::kSampleRate);
    const size_t length = src.size() / AudioMixer::kChannels;
    const float gain = static_cast<float>(v.volume) * (1.0f / MIX_MAX_VOLUME);
    int done = 0;
    while (done < frames && v.playing) {
      // A looping clip may wrap several times in one block: 300 frames long and at frame 200, it
      // fills 1000 frames in runs of 100, 300, 300 and 300. The length test stops an empty loop
      // from spinning forever.
      if (v.frame >= length) {
        if (v.loop && length > 0) {
          v.frame = 0;
        } else {
          v.playing = false;
          break;
        }
      }
      const int run = static_cast<int>(std::min<size_t>(static_cast<size_t>(frames - done), length - v.frame));
      const float* from = src.data() + v.frame * AudioMixer::kChannels;
      float* to = out + static_cast<size_t>(done) * AudioMixer::kChannels;
      for (int i = 0; i < run * AudioMixer::kChannels; ++i) to[i] += from[i] * gain;
      v.frame += static_cast<size_t>(run);
      done += run;
    }
    // Ends a clip that finished exactly on the block's edge now instead of one block later.
    if (!v.loop && v.frame >= length) v.playing = false;
  }
}

bool ValidChannel(int channel) { return channel >= 0 && channel < AudioMixer::kChannels; }

}  // namespace

// Leaves the mixer open even when the device fails, on the frame clock instead. If it is already
// open, the mode is ignored and the current choice reported.
bool AudioMixer::Open(AudioOutputMode mode) {
  MixerState& s = State();
  if (s.open) return s.device;
  bool tryDevice = mode == AudioOutputMode::Device;
  if (mode == AudioOutputMode::Auto) {
    tryDevice = Application::Platform() != RuntimePlatform::Headless && !EnvSaysDummy();
  }
  s.device = tryDevice && OpenDevice(s);
  if (!s.device && s.sdlAudioInit) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s.sdlAudioInit = false;
  }
  s.open = true;
  s.pendingFrames = 0;
  return s.device;
}

void AudioMixer::Close() {
  MixerState& s = State();
  if (!s.open) return;
  for (int i = 0; i < kVoiceCount; ++i) HaltVoice(s, i);
  if (s.device) {
    Mix_SetPostMix(nullptr, nullptr);
    Mix_CloseAudio();
  }
  if (s.sdlAudioInit) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  s.sdlAudioInit = false;
  s.device = false;
  s.open = false;
  s.pendingFrames = 0;
  s.tap.Clear();
  s.music.Clear();
  s.muted = false;
  s.outputGain = 1;
}

bool AudioMixer::IsOpen() { return State().open; }
bool AudioMixer::UsesDevice() { return State().open && State().device; }

void AudioMixer::Advance(float seconds) {
  if (!EnsureOpen()) return;
  MixerState& s = State();
  if (s.device || !(seconds > 0)) return;
  s.pendingFrames += std::min(seconds, 1.0f) * kSampleRate;
  int frames = static_cast<int>(s.pendingFrames);
  s.pendingFrames -= frames;
  while (frames > 0) {
    const int n = std::min(frames, kMixBlockFrames);
    MixVoices(s, s.block.data(), n);
    FinishMix(s, s.block.data(), n);
    s.tap.Write(s.block.data(), n);
    frames -= n;
  }
}

void AudioMixer::Tick(float unscaledDeltaTime) {
  if (!EnsureOpen()) return;
  MixerState& s = State();
  if (!s.device) Advance(unscaledDeltaTime);
  // Finished voices let go of their clips (the owner stays, so isPlaying reads false).
  for (int i = 0; i < kVoiceCount; ++i) {
    Voice& v = s.voices[static_cast<size_t>(i)];
    if (v.clip && !VoicePlaying(s, i)) {
      v.clip.reset();
      v.playing = false;
    }
  }
}

bool AudioMixer::GetOutputData(float* samples, int count, int channel) {
  if (!samples || count <= 0 || count > kMaxOutputSamples || !ValidChannel(channel)) return false;
  EnsureOpen();
  State().tap.ReadLatest(samples, count, channel);
  return true;
}

bool AudioMixer::GetSpectrumData(float* out, int count, int channel, FFTWindow window) {
  if (!out || !SpectrumAnalyzer::IsValidBinCount(count) || !ValidChannel(channel)) return false;
  EnsureOpen();
  MixerState& s = State();
  // Analysis takes two samples per bin; 8192 bins need 16384 samples, exactly the size of this
  // scratch buffer.
  s.tap.ReadLatest(s.samples.data(), count * 2, channel);
  return s.analyzer.Analyze(s.samples.data(), out, count, window);
}

int64_t AudioMixer::OutputFramesWritten() { return State().tap.FramesWritten(); }

// Picks a slot in three passes: the owner's own main voice, so that it restarts; then a stopped
// slot nobody owns; then any stopped slot. With all 32 playing, a one-shot is refused, while a
// main voice can still take back its own slot.
bool AudioMixer::Play(const std::shared_ptr<AudioClip>& clip, bool loop, float volume, int64_t owner, bool mainVoice) {
  if (!clip || clip->samples() == 0 || !EnsureOpen()) return false;
  MixerState& s = State();
  int index = -1;
  if (mainVoice) {
    for (int i = 0; i < kVoiceCount && index < 0; ++i) {
      const Voice& v = s.voices[static_cast<size_t>(i)];
      if (v.owner == owner && v.main) index = i;
    }
  }
  for (int i = 0; i < kVoiceCount && index < 0; ++i) {
    if (!VoicePlaying(s, i) && s.voices[static_cast<size_t>(i)].owner == 0) index = i;
  }
  // A finished voice of another source may be taken: that source simply is not playing any more.
  for (int i = 0; i < kVoiceCount && index < 0; ++i) {
    if (!VoicePlaying(s, i)) index = i;
  }
  if (index < 0) return false;
  HaltVoice(s, index);
  Voice& v = s.voices[static_cast<size_t>(index)];
  v.clip = clip;
  v.owner = owner;
  v.main = mainVoice;
  v.loop = loop;
  v.volume = ToMixVolume(volume);
  v.frame = 0;
  if (s.device) {
    Mix_Chunk* chunk = clip->Chunk(kSampleRate);
    // Volume is set before playback so the first block is not heard at the slot's previous level.
    Mix_Volume(index, v.volume);
    if (!chunk || Mix_PlayChannel(index, chunk, loop ? -1 : 0) < 0) {
      v.clip.reset();
      v.owner = 0;
      return false;
    }
  } else {
    // Builds the converted samples now, so the cost does not fall inside a later mix.
    clip->MixBuffer(kSampleRate);
  }
  v.playing = true;
  return true;
}

void AudioMixer::Stop(int64_t owner) {
  if (owner == 0 || !State().open) return;
  MixerState& s = State();
  for (int i = 0; i < kVoiceCount; ++i) {
    if (s.voices[static_cast<size_t>(i)].owner == owner) HaltVoice(s, i);
  }
}

bool AudioMixer::IsPlaying(int64_t owner) {
  if (owner == 0 || !State().open) return false;
  MixerState& s = State();
  for (int i = 0; i < kVoiceCount; ++i) {
    if (s.voices[static_cast<size_t>(i)].owner == owner && VoicePlaying(s, i)) return true;
  }
  return false;
}

void AudioMixer::SetVolume(int64_t owner, float volume) {
  if (owner == 0 || !State().open) return;
  MixerState& s = State();
  for (int i = 0; i < kVoiceCount; ++i) {
    Voice& v = s.voices[static_cast<size_t>(i)];
    // One-shots keep the volume they started with.
    if (v.owner != owner || !v.main) continue;
    v.volume = ToMixVolume(volume);
    if (s.device) Mix_Volume(i, v.volume);
  }
}

void AudioMixer::PlayMusic(std::vector<std::vector<float>> stems) {
  if (!EnsureOpen()) return;
  MixerState& s = State();
  WithPostMixStopped(s, [&] { s.music.Install(std::move(stems)); });
}

void AudioMixer::StopMusic() {
  MixerState& s = State();
  if (!s.open) return;
  WithPostMixStopped(s, [&] { s.music.Clear(); });
}

bool AudioMixer::IsMusicPlaying() { return State().open && State().music.HasLoop(); }

void AudioMixer::SetMusicGain(int stem, float gain) { State().music.SetTarget(stem, gain); }

float AudioMixer::MusicGain(int stem) { return State().music.Target(stem); }

void AudioMixer::SetMuted(bool muted) { State().muted = muted; }

bool AudioMixer::IsMuted() { return State().muted; }

int AudioMixer::PlayingVoiceCount() {
  if (!State().open) return 0;
  int count = 0;
  for (int i = 0; i < kVoiceCount; ++i) count += VoicePlaying(State(), i) ? 1 : 0;
  return count;
}

// Returns null without a current runtime; DetachFrameClock accepts that and does nothing.
Runtime* AudioMixer::AttachFrameClock() {
  if (!Runtime::HasCurrent()) return nullptr;
  Runtime* runtime = &Runtime::Current();
  std::vector<ClockEntry>& clocks = State().clocks;
  for (ClockEntry& entry : clocks) {
    if (entry.runtime == runtime) {
      ++entry.users;
      return runtime;
    }
  }
  ClockEntry entry;
  entry.runtime = runtime;
  entry.users = 1;
  entry.system = std::make_unique<FrameClockSystem>();
  runtime->AddSystem(entry.system.get(), kFrameClockOrder);
  clocks.push_back(std::move(entry));
  return runtime;
}

void AudioMixer::DetachFrameClock(Runtime* runtime) {
  if (!runtime) return;
  std::vector<ClockEntry>& clocks = State().clocks;
  for (size_t i = 0; i < clocks.size(); ++i) {
    // The count drops only for the matching runtime, and the entry goes with its last user.
    // RemoveSystem must run before erase, which destroys the system.
    if (clocks[i].runtime != runtime || --clocks[i].users > 0) continue;
    runtime->RemoveSystem(clocks[i].system.get());
    clocks.erase(clocks.begin() + static_cast<std::ptrdiff_t>(i));
    return;
  }
}

}  // namespace engine
