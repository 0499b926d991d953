#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/FFTWindow.h"

namespace engine {

class AudioClip;
class Runtime;

enum class AudioOutputMode {
  Auto,        // the sound device, unless headless, SDL_AUDIODRIVER=dummy, or it fails to open
  Device,      // the sound device; falls back to the frame clock when it cannot be opened
  FrameClock,  // no device: the main thread mixes the same sounds as frame time passes
};

// The process-wide mixer: voices playing clips, the output they add up to, and the tap on that
// output. With a device, SDL2_mixer plays the voices on its audio thread and a post-mix callback
// copies every mixed block into the tap. Without one, Advance (called by the frame clock system
// every frame) mixes the same voices into the tap on the main thread, so readings stay real.
//
// Output: 48000 Hz stereo float. Mixing adds each voice times its volume (in 1/128 steps, as the
// device mixer does) with no clipping; the device clips when it converts to its own format.
class AudioMixer {
 public:
  static constexpr int kSampleRate = 48000;
  static constexpr int kChannels = 2;
  static constexpr int kVoiceCount = 32;
  static constexpr int kMaxOutputSamples = 16384;

  // Opens the output if it is not open yet (every other call opens it in Auto mode on demand).
  // Returns true when a sound device is in use.
  static bool Open(AudioOutputMode mode = AudioOutputMode::Auto);
  static void Close();  // stops every voice, closes the device and clears the tap
  static bool IsOpen();
  static bool UsesDevice();
  static int SampleRate() { return kSampleRate; }

  // Frame clock: mixes `seconds` more output (at most one second per call). Nothing with a device.
  static void Advance(float seconds);

  // The last `count` (1..16384) output samples of channel 0 (left) or 1 (right), oldest first.
  // False, and nothing written, for a null array, a bad count or channel.
  static bool GetOutputData(float* samples, int count, int channel);
  // The spectrum of the last 2 x count samples of a channel into count bins (a power of two from
  // 64 to 8192); see SpectrumAnalyzer for the scale. False, and nothing written, for bad arguments.
  static bool GetSpectrumData(float* out, int count, int channel, FFTWindow window);
  // Output frames mixed since the mixer opened (grows on the audio thread with a device).
  static int64_t OutputFramesWritten();

  // Voices, owned by an id (the audio source's instance id). A main voice is the one Play
  // restarts; other voices of the owner are one-shots. Returns false when every voice is busy.
  static bool Play(const std::shared_ptr<AudioClip>& clip, bool loop, float volume, int64_t owner, bool mainVoice);
  static void Stop(int64_t owner);
  static bool IsPlaying(int64_t owner);
  static void SetVolume(int64_t owner, float volume);  // main voice
  static int PlayingVoiceCount();

  // Music: one loop of mono stems at kSampleRate (see MusicBus), mixed after the voices, every
  // stem silent until its gain is raised, gliding over MusicBus::kGlideSeconds. PlayMusic starts
  // the loop from its start (replacing any other); the loop keeps playing across scene loads.
  static void PlayMusic(std::vector<std::vector<float>> stems);
  static void StopMusic();
  static bool IsMusicPlaying();
  static void SetMusicGain(int stem, float gain);
  static float MusicGain(int stem);  // the target set last

  // Mutes the whole output (voices and music): it fades to silence over a few milliseconds and
  // back, so the output monitor reads what the speakers play. Voices and music go on underneath.
  static void SetMuted(bool muted);
  static bool IsMuted();

  // The frame clock system joins a runtime while audio components are live in it.
  static Runtime* AttachFrameClock();
  static void DetachFrameClock(Runtime* runtime);

  // Per frame: mixes from the frame clock, or lets go of the clips of finished device voices.
  static void Tick(float unscaledDeltaTime);
};

}  // namespace engine
