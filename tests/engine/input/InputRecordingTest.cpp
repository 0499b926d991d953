/*
 * Records a scripted run of input frame by frame, turns it into text, parses the text and replays
 * it, then compares what the game would have seen on each frame. Both runs go through the same
 * runtime and platform, with the shared Input state reset between them. A second test feeds
 * damaged text to the parser and checks the exact message, and a recording without an end line.
 */
#include <gtest/gtest.h>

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
  // With no end line the length comes from the last event: frame 7 makes 8 frames.
  EXPECT_EQ(cut.frames, 8) << "a run cut off plays to its last event";
}

}  // namespace
}  // namespace engine
