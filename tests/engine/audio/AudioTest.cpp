#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSynth.h"
#include "engine/audio/MusicBus.h"
#include "engine/core/Engine.h"
#include "engine/core/LogHistory.h"

namespace {

using engine::AudioClip;
using engine::AudioListener;
using engine::AudioMixer;
using engine::AudioSource;
using engine::AudioSynth;
using engine::FFTWindow;

// At 48 kHz one step is 48000 / 60 = 800 sample frames, so a 1024-sample reading spans two steps.
constexpr float kFrame = 1.0f / 60;

// Every test starts from a closed mixer on the frame clock, so readings are deterministic.
class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // SDL picks its driver from the environment when audio starts, so this has to come before
    // Open.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    AudioMixer::Close();
    // False is the expected answer in the default mode; the device fixture below needs true from
    // the same call.
    ASSERT_FALSE(AudioMixer::Open());
    listener = engine::GameObject::Create("Main Camera")->AddComponent<AudioListener>();
  }
  void TearDown() override { AudioMixer::Close(); }

  // Each call makes its own object, so disabling or destroying one source leaves the others alone.
  // The source is returned silent, and the test decides when to call Play.
  AudioSource* MakeSource(std::shared_ptr<AudioClip> clip, bool loop, float volume = 1.0f) {
    auto* source = engine::GameObject::Create("Speaker")->AddComponent<AudioSource>();
    source->clip = std::move(clip);
    source->loop = loop;
    source->SetVolume(volume);
    return source;
  }
  // Run(30) gives 30 * 800 = 24000 sample frames, enough to fill the 16384-sample window behind an
  // 8192-bin spectrum.
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) runtime.Step(kFrame);
  }
  // Root mean square of the latest count samples of one channel; count must be above zero. A 3 kHz
  // tone repeats every 16 samples at 48 kHz, so the counts used here hold whole periods and the
  // result does not depend on phase. The read is checked with EXPECT because gtest's ASSERT macros
  // need a function returning void.
  static float Rms(int count, int channel) {
    std::vector<float> samples(static_cast<size_t>(count));
    EXPECT_TRUE(AudioListener::GetOutputData(samples.data(), count, channel));
    double sum = 0;
    for (float s : samples) sum += static_cast<double>(s) * s;
    return static_cast<float>(std::sqrt(sum / count));
  }

  // Constructed before SetUp creates the listener's object, and destroyed only after TearDown has
  // closed the mixer.
  engine::Runtime runtime;
  AudioListener* listener = nullptr;
};

// 3 kHz sits on a bin centre for every size: bin = 3000 / (24000 / bins) = bins / 8.
std::shared_ptr<AudioClip> FullScaleSine(int rate = AudioMixer::kSampleRate) {
  // One second holds 3000 whole periods, so a looped clip joins its own start without a click.
  return AudioClip::Create("sine", AudioSynth::Sine(3000, 1.0f, 1.0f, rate), 1, rate);
}

TEST_F(AudioTest, FullScaleSineHasRmsOfHalfRootTwoOnBothChannels) {
  AudioSource* source = MakeSource(FullScaleSine(), true);
  source->Play();
  Run(30);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(Rms(1024, 0), 0.7071f, 0.002f);
  EXPECT_NEAR(Rms(1024, 1), 0.7071f, 0.002f);
  // The same level in decibels: 20 * log10(0.7071) = -3.01.
  EXPECT_NEAR(20 * std::log10(Rms(1024, 0)), -3.01f, 0.03f);
}

TEST_F(AudioTest, VolumeScalesTheOutputAndSourcesAddUp) {
  AudioSource* a = MakeSource(FullScaleSine(), true, 0.5f);
  a->Play();
  Run(10);
  EXPECT_NEAR(Rms(2048, 0), 0.3536f, 0.002f);
  // The first source has played 10 * 800 = 8000 samples by now, exactly 500 periods, so the second
  // one starts in phase with it.
  AudioSource* b = MakeSource(FullScaleSine(), true, 0.25f);
  b->Play();
  Run(10);
  // Same phase: the amplitudes add.
  EXPECT_NEAR(Rms(2048, 0), 0.75f * 0.7071f, 0.002f);
  // Ten more frames push the old mix out of the 2048-sample window, leaving only the second source
  // at 0.25.
  a->SetVolume(0);
  Run(10);
  EXPECT_NEAR(Rms(2048, 0), 0.25f * 0.7071f, 0.002f);
}

struct WindowCase {
  FFTWindow window;
  const char* name;
  float neighbour;  // the bins beside the peak, relative to it, for a bin-centred sine
  // gtest finds this by argument lookup and prints the window's name in failures instead of raw
  // bytes.
  friend void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }
};

class SpectrumWindowTest : public AudioTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(SpectrumWindowTest, FullScaleSinePeaksInItsBinAtOne) {
  const WindowCase& c = GetParam();
  MakeSource(FullScaleSine(), true)->Play();
  Run(30);
  // A spectrum of n bins needs 2n samples, so the sizes cover windows from 128 to 16384 samples.
  for (int bins : {64, 512, 8192}) {
    SCOPED_TRACE(bins);
    std::vector<float> spectrum(static_cast<size_t>(bins), -1.0f);
    ASSERT_TRUE(AudioListener::GetSpectrumData(spectrum.data(), bins, 0, c.window));
    // 64 bins put the tone in bin 8, 512 in bin 64 and 8192 in bin 1024. Three times that bin is 9
    // kHz, the third harmonic, where clipping would show.
    const int expected = bins / 8;
    const auto peak = std::max_element(spectrum.begin(), spectrum.end());
    EXPECT_EQ(peak - spectrum.begin(), expected);
    EXPECT_NEAR(*peak, 1.0f, 0.01f);
    EXPECT_NEAR(spectrum[expected - 1] / *peak, c.neighbour, 0.01f);
    EXPECT_NEAR(spectrum[expected + 1] / *peak, c.neighbour, 0.01f);
    // Far from the tone there is (almost) nothing.
    EXPECT_LT(spectrum[static_cast<size_t>(expected * 3)], 0.01f);
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, SpectrumWindowTest,
                         ::testing::Values(WindowCase{FFTWindow::Rectangular, "Rectangular", 0.0f},
                                           WindowCase{FFTWindow::Triangle, "Triangle", 0.4053f},
                                           WindowCase{FFTWindow::Hamming, "Hamming", 0.4259f},
                                           WindowCase{FFTWindow::Hanning, "Hanning", 0.5f},
                                           WindowCase{FFTWindow::Blackman, "Blackman", 0.5952f},
                                           WindowCase{FFTWindow::BlackmanHarris, "BlackmanHarris", 0.6806f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioTest, SilenceReadsZeros) {
  Run(30);
  // Filled with ones, so the zeros below must have been written by the call.
  std::vector<float> samples(4096, 1.0f);
  ASSERT_TRUE(AudioListener::GetOutputData(samples.data(), 4096, 0));
  EXPECT_TRUE(std::all_of(samples.begin(), samples.end(), [](float s) { return s == 0.0f; }));
  for (FFTWindow w : {FFTWindow::Rectangular, FFTWindow::Triangle, FFTWindow::Hamming, FFTWindow::Hanning,
                      FFTWindow::Blackman, FFTWindow::BlackmanHarris}) {
    std::vector<float> spectrum(512, 1.0f);
    ASSERT_TRUE(AudioListener::GetSpectrumData(spectrum.data(), 512, 1, w));
    EXPECT_TRUE(std::all_of(spectrum.begin(), spectrum.end(), [](float s) { return s == 0.0f; }));
  }
}

TEST_F(AudioTest, PlayOnceEndsAndLeavesSilenceWhileLoopGoesOn) {
  // 0.1 s is 4800 samples or six frames: still sounding after three, over after eight.
  auto shortTone = AudioClip::Create("blip", AudioSynth::Sine(3000, 0.1f), 1, AudioMixer::kSampleRate);
  AudioSource* once = MakeSource(shortTone, false);
  AudioSource* looped = MakeSource(shortTone, true);
  once->Play();
  looped->Play();
  Run(3);
  EXPECT_TRUE(once->isPlaying());
  Run(5);  // 8 frames > 0.1 s
  EXPECT_FALSE(once->isPlaying());
  EXPECT_TRUE(looped->isPlaying());
  // The window covers samples 5376 to 6400, past the one-shot's end at 4800.
  EXPECT_NEAR(Rms(1024, 0), 0.7071f, 0.01f);  // the loop alone, seamless

  looped->Stop();
  EXPECT_FALSE(looped->isPlaying());
  // Two frames give 1600 samples, enough to flush the 1024-sample window; one frame would leave
  // some tone in it.
  Run(2);
  EXPECT_EQ(Rms(1024, 0), 0.0f);

  // Play restarts a finished one-shot source.
  once->Play();
  EXPECT_TRUE(once->isPlaying());
}

TEST_F(AudioTest, APlayingSoundKeepsItsClipUntilItEnds) {
  AudioSource* source = MakeSource(AudioClip::Create("blip", AudioSynth::Sine(3000, 0.05f), 1, 48000), false);
  std::weak_ptr<AudioClip> watch = source->clip;
  source->Play();
  // The test holds only a weak pointer, so from here the playing voice is what keeps the clip
  // alive. It lasts 2400 samples, or three frames, and the clip must be released once the voice
  // ends.
  source->clip.reset();
  Run(1);
  EXPECT_FALSE(watch.expired());
  EXPECT_GT(Rms(512, 0), 0.5f);
  Run(3);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(watch.expired());
}

TEST_F(AudioTest, DisablingOrDestroyingASourceStopsIt) {
  AudioSource* a = MakeSource(FullScaleSine(), true);
  AudioSource* b = MakeSource(FullScaleSine(), true);
  a->Play();
  b->Play();
  Run(2);
  EXPECT_EQ(AudioMixer::PlayingVoiceCount(), 2);
  a->gameObject().SetActive(false);
  EXPECT_FALSE(a->isPlaying());
  // Deactivating stops a sound at once, but a destroyed object lasts until the end of the frame.
  // The extra steps let it go and clear the window.
  engine::Destroy(&b->gameObject());
  Run(3);
  EXPECT_EQ(AudioMixer::PlayingVoiceCount(), 0);
  EXPECT_EQ(Rms(1024, 0), 0.0f);
  // A disabled source does not start.
  a->Play();
  EXPECT_FALSE(a->isPlaying());
}

TEST_F(AudioTest, OneShotsOverlapAndStopEndsThemAll) {
  auto blip = AudioClip::Create("blip", AudioSynth::Sine(3000, 0.5f, 0.25f), 1, AudioMixer::kSampleRate);
  // One-shots bring their own clip, so the source needs none. Each call adds a voice, and three in
  // phase at 0.25 add up to 0.75.
  AudioSource* source = MakeSource(nullptr, false);
  source->PlayOneShot(blip);
  source->PlayOneShot(blip);
  source->PlayOneShot(blip);
  Run(5);
  EXPECT_EQ(AudioMixer::PlayingVoiceCount(), 3);
  EXPECT_NEAR(Rms(1024, 0), 0.75f * 0.7071f, 0.003f);
  source->Stop();
  EXPECT_EQ(AudioMixer::PlayingVoiceCount(), 0);
}

TEST_F(AudioTest, ClipAtAnotherRateKeepsItsPitch) {
  // Played sample for sample at 48 kHz, this clip would sound at 6 kHz and peak in bin 128 instead
  // of 64.
  MakeSource(FullScaleSine(24000), true)->Play();
  Run(20);
  std::vector<float> spectrum(512);
  ASSERT_TRUE(AudioListener::GetSpectrumData(spectrum.data(), 512, 0, FFTWindow::Blackman));
  EXPECT_EQ(std::max_element(spectrum.begin(), spectrum.end()) - spectrum.begin(), 64);
  EXPECT_NEAR(Rms(2048, 0), 0.7071f, 0.01f);
}

TEST_F(AudioTest, StereoClipKeepsItsChannelsApart) {
  std::vector<float> frames;
  const std::vector<float> tone = AudioSynth::Sine(3000, 0.5f);
  // Stereo data is interleaved left then right; the zeros on the right expose any leak between
  // channels.
  for (float s : tone) {
    frames.push_back(s);
    frames.push_back(0.0f);
  }
  MakeSource(AudioClip::Create("left", frames, 2, AudioMixer::kSampleRate), true)->Play();
  Run(10);
  EXPECT_NEAR(Rms(1024, 0), 0.7071f, 0.002f);
  EXPECT_EQ(Rms(1024, 1), 0.0f);
}

TEST_F(AudioTest, BadRequestsAreRefusedAndWriteNothing) {
  // Large enough for the biggest request below, and filled with a value that reveals any write.
  // Sample counts must lie in 1 to 16384, channels are 0 and 1, and bin counts must be powers of
  // two from 64 to 8192.
  std::vector<float> out(20000, 7.0f);
  EXPECT_FALSE(AudioMixer::GetOutputData(out.data(), 0, 0));
  EXPECT_FALSE(AudioMixer::GetOutputData(out.data(), 16385, 0));
  EXPECT_FALSE(AudioMixer::GetOutputData(out.data(), 64, 2));
  EXPECT_FALSE(AudioMixer::GetOutputData(nullptr, 64, 0));
  EXPECT_FALSE(AudioMixer::GetSpectrumData(out.data(), 32, 0, FFTWindow::Hanning));
  EXPECT_FALSE(AudioMixer::GetSpectrumData(out.data(), 500, 0, FFTWindow::Hanning));
  EXPECT_FALSE(AudioMixer::GetSpectrumData(out.data(), 16384, 0, FFTWindow::Hanning));
  EXPECT_FALSE(AudioMixer::GetSpectrumData(out.data(), 512, -1, FFTWindow::Hanning));
  EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float s) { return s == 7.0f; }));

  // Clip errors throw instead of returning false: three samples do not divide into stereo frames,
  // three channels are too many, and the rate must be positive.
  EXPECT_THROW(AudioClip::Create("bad", {0, 0, 0}, 2, 48000), std::invalid_argument);
  EXPECT_THROW(AudioClip::Create("bad", {0}, 3, 48000), std::invalid_argument);
  EXPECT_THROW(AudioClip::Create("bad", {0}, 1, 0), std::invalid_argument);
}

TEST_F(AudioTest, NoiseBurstDiesAwayWithinItsAmplitude) {
  const std::vector<float> burst = AudioSynth::NoiseBurst(0.5f, 0.8f, 10.0f, 42);
  ASSERT_EQ(burst.size(), 24000u);
  auto energy = [&](size_t from, size_t to) {
    double e = 0;
    for (size_t i = from; i < to; ++i) e += burst[i] * burst[i];
    return e;
  };
  EXPECT_TRUE(std::all_of(burst.begin(), burst.end(), [](float s) { return std::abs(s) <= 0.8f; }));
  // Compares the first and last 0.05 s, whose starts lie 0.45 s apart; energy falls at twice the
  // rate of amplitude.
  EXPECT_GT(energy(0, 2400), 50 * energy(21600, 24000));  // e^(-2*10*0.45) ~ 1/8000
  EXPECT_GT(energy(0, 2400), 100.0);                      // and it is not silent
  // The same seed must give identical samples.
  EXPECT_EQ(burst, AudioSynth::NoiseBurst(0.5f, 0.8f, 10.0f, 42));
}

// What the music adds, read straight from the bus: stems in step, gains gliding, the loop wrapping.
TEST(MusicBusTest, StemsPlayInStepGlideToTheirGainsAndWrap) {
  engine::MusicBus bus(1000);  // 1000 frames a second: a glide takes 1500 frames
  std::vector<float> ramp(700), flat(500, 0.25f);
  for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<float>(i) / 700.0f;
  bus.Install({ramp, flat});
  ASSERT_EQ(bus.StemCount(), 2);
  std::vector<float> out(2 * 3000, 0.0f);
  bus.MixInto(out.data(), 100);
  EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float v) { return v == 0; })) << "stems start silent";
  EXPECT_EQ(bus.Position(), 100) << "and play on while silent";

  bus.SetTarget(0, 1);
  std::fill(out.begin(), out.end(), 0.0f);
  bus.MixInto(out.data(), 3000);
  EXPECT_EQ(bus.Position(), (100 + 3000) % 700) << "the shorter stem is padded to the longer";
  for (int i = 0; i < 3000; ++i) {
    const float gain = std::min(1.0f, static_cast<float>(i + 1) / 1500.0f);
    ASSERT_NEAR(out[2 * static_cast<size_t>(i)], ramp[static_cast<size_t>((100 + i) % 700)] * gain, 1e-4f) << i;
    ASSERT_EQ(out[2 * static_cast<size_t>(i)], out[2 * static_cast<size_t>(i) + 1]) << "the same on both channels";
  }
  EXPECT_FLOAT_EQ(bus.Gain(0), 1);

  // A crossfade: one stem down, the other up, each by at most one glide step a frame.
  bus.Install({std::vector<float>(400, 0.5f), std::vector<float>(400, -0.5f)});
  bus.SetTarget(0, 1);
  std::fill(out.begin(), out.end(), 0.0f);
  bus.MixInto(out.data(), 2000);
  bus.SetTarget(0, 0);
  bus.SetTarget(1, 1);
  std::fill(out.begin(), out.end(), 0.0f);
  bus.MixInto(out.data(), 3000);
  float largestStep = std::abs(out[0] - 0.5f);
  for (size_t i = 1; i < 3000; ++i) largestStep = std::max(largestStep, std::abs(out[2 * i] - out[2 * i - 2]));
  EXPECT_LE(largestStep, 1.0f / 1500 + 1e-6f) << "no step in the output: a switch would jump by 1";
  EXPECT_FLOAT_EQ(out[2 * 2999], -0.5f);
  bus.SetTarget(7, 1);  // no such stem: ignored
  EXPECT_EQ(bus.Target(7), 0);
}

TEST_F(AudioTest, MutingFadesEverySoundOutAndBackWhileTheyPlayOn) {
  AudioSource* source = MakeSource(FullScaleSine(), true, 0.5f);
  source->Play();
  AudioMixer::PlayMusic({std::vector<float>(4800, 0.25f)});
  AudioMixer::SetMusicGain(0, 1);
  Run(120);
  ASSERT_TRUE(AudioMixer::IsMusicPlaying());
  const float playing = Rms(2048, 0);
  EXPECT_NEAR(playing, std::sqrt(0.25f * 0.25f + 0.5f * 0.5f * 0.5f), 0.01f) << "the voice and the music add up";

  AudioMixer::SetMuted(true);
  Run(1);  // 800 frames: the fade (20 ms, 960 frames) is still going
  EXPECT_GT(Rms(64, 0), 0.0f);
  EXPECT_LT(Rms(64, 0), 0.3f * playing);
  Run(2);
  std::vector<float> samples(1024);
  ASSERT_TRUE(AudioListener::GetOutputData(samples.data(), 1024, 0));
  EXPECT_TRUE(std::all_of(samples.begin(), samples.end(), [](float v) { return v == 0; }));
  EXPECT_TRUE(source->isPlaying());
  AudioMixer::SetMuted(false);
  Run(3);  // 2400 frames, the last 1440 past the fade
  EXPECT_NEAR(Rms(1024, 0), playing, 0.01f);
  AudioMixer::StopMusic();
  EXPECT_FALSE(AudioMixer::IsMusicPlaying());
}

}  // namespace

namespace {

// The device path: SDL's disk driver is a real consumer on its own audio thread; with no delay it
// runs as fast as it can, so the post-mix tap fills quickly.
class AudioDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    AudioMixer::Close();
    // Skipping here also skips the test body, though TearDown still runs.
    if (!AudioMixer::Open(engine::AudioOutputMode::Device)) GTEST_SKIP() << "no SDL disk audio driver";
  }
  void TearDown() override {
    AudioMixer::Close();
    // Later tests in this process should get the dummy driver again.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  // Polls about once a millisecond, so a stalled device fails after 20000 tries instead of
  // hanging. A failed ASSERT leaves only this helper, and the calling test carries on.
  static void WaitForFrames(int64_t frames) {
    const int64_t target = AudioMixer::OutputFramesWritten() + frames;
    for (int i = 0; i < 20000 && AudioMixer::OutputFramesWritten() < target; ++i) SDL_Delay(1);
    ASSERT_GE(AudioMixer::OutputFramesWritten(), target);
  }
};

TEST_F(AudioDeviceTest, PostMixTapSeesTheDeviceMix) {
  auto clip = AudioClip::Create("sine", AudioSynth::Sine(3000, 1.0f), 1, AudioMixer::kSampleRate);
  // Goes straight to the mixer, with no runtime or source; the later IsPlaying and Stop calls use
  // the same id, 1.
  ASSERT_TRUE(AudioMixer::Play(clip, true, 1.0f, 1, true));
  WaitForFrames(16384);
  std::vector<float> samples(1024);
  ASSERT_TRUE(AudioMixer::GetOutputData(samples.data(), 1024, 0));
  double sum = 0;
  for (float s : samples) sum += static_cast<double>(s) * s;
  EXPECT_NEAR(std::sqrt(sum / 1024), 0.7071, 0.002);
  std::vector<float> spectrum(512);
  ASSERT_TRUE(AudioMixer::GetSpectrumData(spectrum.data(), 512, 1, FFTWindow::Hanning));
  EXPECT_EQ(std::max_element(spectrum.begin(), spectrum.end()) - spectrum.begin(), 64);
  EXPECT_TRUE(AudioMixer::IsPlaying(1));

  AudioMixer::Stop(1);
  EXPECT_FALSE(AudioMixer::IsPlaying(1));
  // The audio thread may already have mixed ahead, so wait for well over the 1024 samples read
  // next.
  WaitForFrames(4096);
  ASSERT_TRUE(AudioMixer::GetOutputData(samples.data(), 1024, 0));
  EXPECT_TRUE(std::all_of(samples.begin(), samples.end(), [](float s) { return s == 0.0f; }));
}

TEST_F(AudioDeviceTest, MusicAndMuteReachTheDeviceStream) {
  AudioMixer::PlayMusic({std::vector<float>(4800, 0.25f)});
  AudioMixer::SetMusicGain(0, 1);
  WaitForFrames(2 * AudioMixer::kSampleRate);  // past the glide
  std::vector<float> samples(1024);
  ASSERT_TRUE(AudioMixer::GetOutputData(samples.data(), 1024, 1));
  EXPECT_TRUE(std::all_of(samples.begin(), samples.end(), [](float s) { return std::abs(s - 0.25f) < 1e-4f; }));
  AudioMixer::SetMuted(true);
  WaitForFrames(8192);
  ASSERT_TRUE(AudioMixer::GetOutputData(samples.data(), 1024, 1));
  EXPECT_TRUE(std::all_of(samples.begin(), samples.end(), [](float s) { return s == 0.0f; }));
}

}  // namespace

namespace {

// A machine without sound plays on the frame clock; that is worth an info line, not a warning
// that the console would count as a problem.
TEST(AudioWithoutDevice, AMissingSoundSystemIsAnInfoLineNotAProblem) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  AudioMixer::Close();
  const uint64_t warnings = engine::LogHistory::TotalCount(engine::LogType::Warning);
  const uint64_t infos = engine::LogHistory::TotalCount(engine::LogType::Info);
  EXPECT_FALSE(AudioMixer::Open(engine::AudioOutputMode::Device));
  EXPECT_TRUE(AudioMixer::IsOpen()) << "mixing from the frame clock";
  EXPECT_EQ(engine::LogHistory::TotalCount(engine::LogType::Warning), warnings);
  ASSERT_GT(engine::LogHistory::TotalCount(engine::LogType::Info), infos);
  EXPECT_NE(engine::LogHistory::Newest()->text.find("Audio: no sound"), std::string::npos);
  AudioMixer::Close();
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace
