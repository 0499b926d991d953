#include <gtest/gtest.h>

#include <sys/stat.h>

#include <SDL2/SDL.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputRecording.h"
#include "engine/platform/Platform.h"

namespace engine {
namespace {

// What a frame's input looks like to the game.
struct Seen {
  Vector2 pointer;
  bool down, held, up, key;
  std::string text;
  Vector2 scroll;
  bool operator==(const Seen&) const = default;
};

// The values fill Seen by position, and four of them are neighbouring bools, so this order must
// follow the order of the members.
Seen Look() {
  return {Input::PointerPosition(),  Input::PointerDown(), Input::PointerHeld(),     Input::PointerUp(),
          Input::GetKey(Key::Space), Input::InputString(), Input::MouseScrollDelta()};
}

TEST(InputRecordingTest, AReplayFeedsTheSameInputAtTheSameFrames) {
  Input::Reset();
  PlatformConfig config;
  config.headless = true;
  std::string error;
  // Declared before the platform, so it is destroyed after the platform that is attached to it.
  Runtime runtime;
  std::unique_ptr<Platform> platform = Platform::Create(config, &error);
  ASSERT_TRUE(platform) << error;
  platform->Attach(runtime);
  Input::StartTextInput();

  std::vector<Seen> recorded;
  std::string text;
  {
    InputRecorder recorder(99, {"--autoplay", "--data-dir", "my saves"});
    EXPECT_EQ(InputRecorder::Current(), &recorder);
    for (int64_t frame = 0; frame < 12; ++frame) {
      switch (frame) {
        case 1:
          Input::InjectPointerDown({100.5f, 200});
          break;
        case 3:
          Input::InjectPointerMove({140, 180});
          break;
        case 4:
          Input::InjectKey(Key::Space, true);
          Input::InjectText("héllo wörld, a long typed line of text");
          break;
        case 6:
          Input::InjectPointerUp({140, 180});
          Input::InjectScroll({0, -2.25f});
          break;
        case 7:
          Input::InjectKey(Key::Space, false);
          break;
        default:
          break;
      }
      // The frame time changes at frame 5, so the recording has to carry two values. Frame 4 below
      // is the last with the old one, and frame 11 shows that the new one holds until the end.
      const double dt = frame < 5 ? 1.0 / 60 : 0.1 / 3;
      // Events are injected first, then the frame is opened, then the step runs, so each event is
      // recorded under the frame whose step delivers it.
      recorder.BeginFrame(frame, dt);
      runtime.Step(static_cast<float>(dt));
      recorded.push_back(Look());
    }
    // A count, not an index: the last frame recorded is 11.
    recorder.Finish(12);
    text = recorder.Text();
  }
  EXPECT_EQ(InputRecorder::Current(), nullptr);

  InputRecording recording;
  ASSERT_TRUE(InputRecording::Parse(text, recording, &error)) << error << "\n" << text;
  EXPECT_EQ(recording.seed, 99u);
  EXPECT_EQ(recording.flags, (std::vector<std::string>{"--autoplay", "--data-dir", "my saves"}));
  EXPECT_EQ(recording.frames, 12);
  EXPECT_EQ(recording.FrameTime(4), 1.0 / 60);
  EXPECT_EQ(recording.FrameTime(11), 0.1 / 3) << "frame times come back exactly";

  Input::Reset();
  InputReplayer replayer(recording);
  std::vector<Seen> replayed;
  for (int64_t frame = 0; !replayer.IsDone(frame); ++frame) {
    ASSERT_TRUE(replayer.PushFrame(frame));
    runtime.Step(static_cast<float>(replayer.FrameTime(frame)));
    replayed.push_back(Look());
  }
  // Stops here on a mismatch, as the loop below indexes both lists by the same number.
  ASSERT_EQ(replayed.size(), recorded.size());
  for (size_t i = 0; i < recorded.size(); ++i) {
    EXPECT_EQ(replayed[i], recorded[i]) << "frame " << i;
  }
  // Two runs that both saw nothing would compare equal; this shows that the script did reach the
  // input state.
  EXPECT_TRUE(recorded[1].down && recorded[6].up && recorded[6].scroll.y == -2.25f);
  Input::StopTextInput();
  Input::Reset();
}

TEST(InputRecordingTest, DamagedRecordingsAreRefusedWithTheLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"", "empty recording"},
      {"seed 4\n", "line 1: not a tidebreak input recording"},
      {"tidebreak-input 1\nseed x\n", "line 2: bad seed"},
      {"tidebreak-input 1\ndt 0 -1\n", "line 2: bad frame time"},
      {"tidebreak-input 1\nmdown 3 0 1\n", "line 2: bad mdown event"},
      {"tidebreak-input 1\nkdown 5 44 0\nkup 2 44 0\n", "line 3: bad frame"},
      {"tidebreak-input 1\njump 1\n", "line 2: unknown item 'jump'"},
      {"tidebreak-input 1\ntext 1 zz\n", "line 2: bad text event"},
      {"tidebreak-input 1\nend 5\nkup 6 44 0\n", "line 3: text after the end line"},
      // Every field within what the event it becomes can hold.
      {"tidebreak-input 1\nkdown 5 -5 0\n", "line 2: bad kdown event"},
      {"tidebreak-input 1\nkup 5 512 0\n", "line 2: bad kup event"},
      {"tidebreak-input 1\nkdown 5 44 2\n", "line 2: bad kdown event"},
      {"tidebreak-input 1\nmdown 1 0 256 10 10\n", "line 2: bad mdown event"},
      {"tidebreak-input 1\nmmove 1 4294967296 0 10 10\n", "line 2: bad mmove event"},
      {"tidebreak-input 1\nmup 1 0 1 2147483648 10\n", "line 2: bad mup event"},
      {"tidebreak-input 1\nwheel 1 0 0 1e30 0\n", "line 2: bad wheel event"},
      {"tidebreak-input 1\nwheel 1 0 1 0 1\n", "line 2: bad wheel event"},
      {"tidebreak-input 1\nfdown 1 0 0 nan 0.5\n", "line 2: bad fdown event"},
      {"tidebreak-input 1\nfmove 1 0 0 0.5 7\n", "line 2: bad fmove event"},
      {"tidebreak-input 1\nfocus 1 2\n", "line 2: bad focus event"},
      {"tidebreak-input 1\ntext 1 610062\n", "line 2: bad text event"},  // a NUL inside
      {"tidebreak-input 1\ntext 1 6161616161616161616161616161616161616161616161616161616161616161\n",
       "line 2: bad text event"},  // 32 bytes: one more than an event holds
      {"tidebreak-input 1\ndt 0 inf\n", "line 2: bad frame time"},
      {"tidebreak-input 1\ndt 0 2\n", "line 2: bad frame time"},
      // Frame numbers within a run a player could have played: a replay of them ends.
      {"tidebreak-input 1\nend 9223372036854775807\n", "line 2: bad end (at most 16777216 frames)"},
      {"tidebreak-input 1\nkdown 1 44 0\nkup 9000000000000000 44 0\n", "line 3: bad frame"},
      {"tidebreak-input 1\ndt 9223372036854775807 0.02\n", "line 2: bad frame time"},
  };
  for (const Case& c : cases) {
    InputRecording r;
    std::string error;
    EXPECT_FALSE(InputRecording::Parse(c.text, r, &error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
  InputRecording cut;
  std::string error;
  ASSERT_TRUE(InputRecording::Parse("tidebreak-input 1\ndt 0 0.02\nkdown 7 44 0\n", cut, &error)) << error;
  EXPECT_EQ(cut.frames, 8) << "a run cut off plays to its last event";
  // The edges of each range are kept.
  ASSERT_TRUE(InputRecording::Parse("tidebreak-input 1\nkdown 0 0 1\nkup 1 " + std::to_string(SDL_NUM_SCANCODES - 1) +
                                        " 0\nfdown 1 -9 9 0 1\nmup 2 4294967295 255 -2147483648 2147483647\n"
                                        "text 3 61616161616161616161616161616161616161616161616161616161616161\n"
                                        "end 16777216\n",
                                    cut, &error))
      << error;
  EXPECT_EQ(cut.events.size(), 5u);
  EXPECT_EQ(cut.frames, InputRecording::kMaxFrames);
}

// Only a regular file of a bounded size is read: a device never ends, a pipe waits for a writer.
TEST(InputRecordingTest, LoadReadsOnlyBoundedRegularFiles) {
  const std::string folder = testing::TempDir() + "recording-load-test";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::string good = folder + "/good.input", fifo = folder + "/pipe.input", big = folder + "/big.input";
  std::ofstream(good) << "tidebreak-input 1\nseed 5\nend 3\n";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  {
    // Sparse: the size is past the limit without writing 64 MiB.
    std::ofstream(big) << "tidebreak-input 1\n";
    std::filesystem::resize_file(big, InputRecording::kMaxBytes + 1);
  }
  InputRecording r;
  std::string error;
  ASSERT_TRUE(InputRecording::Load(good, r, &error)) << error;
  EXPECT_EQ(r.seed, 5u);
  EXPECT_EQ(r.frames, 3);
  const std::pair<std::string, std::string> refused[] = {
      {"/dev/zero", "not a regular file"}, {"/dev/full", "not a regular file"}, {fifo, "not a regular file"},
      {folder, "not a regular file"},      {big, "larger than 64 MiB"},         {folder + "/none", "cannot open"},
  };
  for (const auto& [path, why] : refused) {
    error.clear();
    EXPECT_FALSE(InputRecording::Load(path, r, &error)) << path;
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_NE(error.find(why), std::string::npos) << error;
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace engine
