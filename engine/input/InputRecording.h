#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/platform/Platform.h"

namespace engine {

// One input event as the platform's pump read it, in the recording's terms.
struct RecordedEvent {
  enum class Kind {
    MouseDown,
    MouseUp,
    MouseMove,
    Wheel,
    FingerDown,
    FingerUp,
    FingerMove,
    KeyDown,
    KeyUp,
    Text,
    Focus
  };
  int64_t frame = 0;
  Kind kind = Kind::MouseMove;
  int64_t a = 0, b = 0, c = 0, d = 0;  // ints of the event (ids, buttons, points, scancodes)
  float x = 0, y = 0;                  // floats of the event (finger places, wheel steps)
  std::string text;                    // typed text
};

// A run's input: the seed and command line it ran with, the frame time of every frame and every
// input event with the frame whose pump read it. Stored as text, one item per line:
//   tidebreak-input 1 / seed N / flags <words> / dt FRAME SECONDS (from that frame on) /
//   <event> FRAME ... / end FRAMES
// Floats are written in their shortest exact form, so a replay steps by exactly the same times.
// A recording comes from outside the game (a bug report, a file handed over): every field is
// checked against the range of the event it becomes before anything uses it.
struct InputRecording {
  // 2^24 frames: 77 hours at 60 frames a second, longer than any session a player plays, and a
  // headless replay of that many still ends; frame arithmetic stays far from overflow.
  static constexpr int64_t kMaxFrames = int64_t{1} << 24;
  // A window run writes a frame-time line of about 25 bytes most frames: 64 MiB holds some
  // 2.5 million frames (11 hours at 60 a second) with their input, and is read into memory at once.
  static constexpr int64_t kMaxBytes = int64_t{64} << 20;
  // The longest frame time a run steps (the command line's --fixed-dt ceiling).
  static constexpr double kMaxFrameTime = 1.0;

  uint64_t seed = 0;
  std::vector<std::string> flags;
  std::vector<std::pair<int64_t, double>> frameTimes;  // (first frame, seconds), ascending
  std::vector<RecordedEvent> events;                   // in pump order
  int64_t frames = 0;                                  // frames the run took

  static bool Parse(const std::string& text, InputRecording& out, std::string* error);
  // Reads a regular file of at most kMaxBytes (a device or a pipe could be endless) and parses it.
  static bool Load(const std::string& path, InputRecording& out, std::string* error);
  double FrameTime(int64_t frame) const;
};

// Writes the recording of this run as it goes: in memory always (the bug report takes it) and,
// once OpenFile succeeds, to a file flushed every frame, so a run that crashes keeps its input.
class InputRecorder : public PlatformEventListener {
 public:
  InputRecorder(uint64_t seed, const std::vector<std::string>& flags);
  ~InputRecorder() override;
  InputRecorder(const InputRecorder&) = delete;
  InputRecorder& operator=(const InputRecorder&) = delete;

  static InputRecorder* Current();  // the newest live recorder, or null

  bool OpenFile(const std::string& path, std::string* error);
  // Before each frame runs: its number (0 first) and its frame time.
  void BeginFrame(int64_t frame, double seconds);
  // After the last frame: the number of frames run.
  void Finish(int64_t frames);

  const std::string& Text() const { return text_; }
  // The recording so far as a complete file (with the end line when the run goes on).
  std::string Snapshot() const;

  void OnPlatformEvent(const SDL_Event& event) override;

 private:
  void Write(const std::string& line);

  std::string text_;
  std::FILE* file_ = nullptr;
  int64_t frame_ = 0;
  double lastFrameTime_ = -1;
  bool finished_ = false;
  InputRecorder* previous_ = nullptr;
};

// Plays a recording back: before frame N runs, its events go into the platform's event queue, where
// the pump reads them like device events.
class InputReplayer {
 public:
  explicit InputReplayer(InputRecording recording);
  const InputRecording& Recording() const { return recording_; }
  bool IsDone(int64_t frame) const { return frame >= recording_.frames; }
  // The frame time of `frame`; frames asked in ascending order cost a constant time each.
  double FrameTime(int64_t frame);
  // Pushes the events read at `frame`; false when the queue refused one.
  bool PushFrame(int64_t frame);

 private:
  InputRecording recording_;
  size_t next_ = 0;
  size_t frameTime_ = 0;  // the entry of frameTimes in force at the last frame asked
};

}  // namespace engine
