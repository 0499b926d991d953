// An input recording as `--replay` reads it (a file from a bug report or from anyone). Whatever
// the text, the parser either names the line it refuses or returns a recording whose every field
// fits the event it becomes; those events, pushed through SDL's queue and written again by the
// recorder, read back the same, so a replay plays exactly what the file says.
#include <SDL2/SDL.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "engine/input/InputRecording.h"

namespace {

bool SameEvent(const engine::RecordedEvent& a, const engine::RecordedEvent& b) {
  return a.frame == b.frame && a.kind == b.kind && a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d && a.x == b.x &&
         a.y == b.y && a.text == b.text;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The event queue alone: no window, no devices.
  if (SDL_Init(SDL_INIT_EVENTS) != 0) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  engine::InputRecording recording;
  std::string error;
  if (!engine::InputRecording::Parse(text, recording, &error)) {
    FUZZ_CHECK(error == "empty recording" || error.starts_with("line "));
    return 0;
  }
  using engine::InputRecording;
  FUZZ_CHECK(recording.frames >= 0 && recording.frames <= InputRecording::kMaxFrames + 1);
  for (size_t i = 0; i < recording.frameTimes.size(); ++i) {
    const auto& [from, seconds] = recording.frameTimes[i];
    FUZZ_CHECK(from >= 0 && from <= InputRecording::kMaxFrames);
    FUZZ_CHECK(seconds > 0 && seconds <= InputRecording::kMaxFrameTime);
    FUZZ_CHECK(i == 0 || from >= recording.frameTimes[i - 1].first);
  }
  for (size_t i = 0; i < recording.events.size(); ++i) {
    const engine::RecordedEvent& e = recording.events[i];
    FUZZ_CHECK(e.frame >= 0 && e.frame <= InputRecording::kMaxFrames);
    FUZZ_CHECK(i == 0 || e.frame >= recording.events[i - 1].frame);
  }

  // Through the queue frame by frame, as a replay feeds the pump, and written again.
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  engine::InputRecorder recorder(recording.seed, recording.flags);
  engine::InputReplayer replayer(recording);
  for (size_t next = 0; next < recording.events.size();) {
    const int64_t frame = recording.events[next].frame;
    recorder.BeginFrame(frame, replayer.FrameTime(frame));
    FUZZ_CHECK(replayer.PushFrame(frame));
    for (SDL_Event e; SDL_PollEvent(&e);) recorder.OnPlatformEvent(e);
    while (next < recording.events.size() && recording.events[next].frame == frame) ++next;
  }
  recorder.Finish(recording.frames);
  InputRecording again;
  FUZZ_CHECK(InputRecording::Parse(recorder.Text(), again, &error));
  FUZZ_CHECK(again.seed == recording.seed);
  FUZZ_CHECK(again.flags == recording.flags);
  FUZZ_CHECK(again.frames == recording.frames);
  FUZZ_CHECK(again.events.size() == recording.events.size());
  for (size_t i = 0; i < again.events.size(); ++i) FUZZ_CHECK(SameEvent(again.events[i], recording.events[i]));
  return 0;
}
