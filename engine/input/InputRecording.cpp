#include "engine/input/InputRecording.h"

#include <SDL2/SDL.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstring>
#include <sstream>

namespace engine {
namespace {

InputRecorder* g_current = nullptr;

struct KindName {
  RecordedEvent::Kind kind;
  const char* name;
};
// Used in both directions, by NameOf when writing and by Parse when reading. A kind without an
// entry would be written as "?", which Parse refuses as an unknown item.
constexpr KindName kKinds[] = {
    {RecordedEvent::Kind::MouseDown, "mdown"},  {RecordedEvent::Kind::MouseUp, "mup"},
    {RecordedEvent::Kind::MouseMove, "mmove"},  {RecordedEvent::Kind::Wheel, "wheel"},
    {RecordedEvent::Kind::FingerDown, "fdown"}, {RecordedEvent::Kind::FingerUp, "fup"},
    {RecordedEvent::Kind::FingerMove, "fmove"}, {RecordedEvent::Kind::KeyDown, "kdown"},
    {RecordedEvent::Kind::KeyUp, "kup"},        {RecordedEvent::Kind::Text, "text"},
    {RecordedEvent::Kind::Focus, "focus"},
};

const char* NameOf(RecordedEvent::Kind kind) {
  for (const KindName& k : kKinds) {
    if (k.kind == kind) return k.name;
  }
  return "?";
}

// to_chars writes the shortest digits that read back as the same value and ignores the locale, so
// floats and doubles survive the trip through text.
template <class T>
std::string Num(T value) {
  char buffer[64];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

template <class T>
bool ReadNum(const std::string& word, T& out) {
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
  // from_chars stops at the first foreign character without an error, so the end is checked too:
  // "12" passes, "12px" and an empty word fail.
  return ec == std::errc() && end == word.data() + word.size() && !word.empty();
}

// Hex keeps typed text to one word, free of spaces and line breaks: "Hi" becomes "4869". Empty
// text becomes "-", since an empty field would vanish when the line is split.
std::string Hex(const char* text) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (const char* p = text; *p; ++p) {
    const auto byte = static_cast<unsigned char>(*p);
    out += digits[byte >> 4];
    out += digits[byte & 15];
  }
  return out.empty() ? "-" : out;
}

bool Unhex(const std::string& hex, std::string& out) {
  out.clear();
  if (hex == "-") return true;
  if (hex.size() % 2) return false;
  for (size_t i = 0; i < hex.size(); i += 2) {
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(hex.data() + i, hex.data() + i + 2, value, 16);
    if (ec != std::errc() || end != hex.data() + i + 2) return false;
    out += static_cast<char>(value);
  }
  return true;
}

// Flags are written one per word with spaces and backslashes escaped.
std::string EscapeWord(const std::string& word) {
  // A line break turns into \n to keep the flags on one line, and an empty flag into \0 so that it
  // still counts as a word.
  std::string out;
  for (const char c : word) {
    if (c == ' ' || c == '\\') out += '\\';
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    out += c;
  }
  return out.empty() ? "\\0" : out;
}

std::vector<std::string> SplitEscaped(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  // Tells a word that has begun from a mere gap: \0 adds no character but sets it, so an empty
  // flag comes back, while two spaces in a row add no word.
  bool any = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\\' && i + 1 < text.size()) {
      const char next = text[++i];
      if (next == 'n')
        word += '\n';
      else if (next != '0')
        word += next;
      any = true;
    } else if (c == ' ') {
      if (any) words.push_back(word);
      word.clear();
      any = false;
    } else {
      word += c;
      any = true;
    }
  }
  if (any) words.push_back(word);
  return words;
}

}  // namespace

// An entry holds from its frame until the next one: with (0, 0.016) and (10, 0.033), frame 9 gives
// 0.016 and frame 10 gives 0.033. Frames before the first entry take its value. The early break
// relies on entries sorted by frame, which Parse enforces.
double InputRecording::FrameTime(int64_t frame) const {
  double seconds = frameTimes.empty() ? 1.0 / 60.0 : frameTimes.front().second;
  for (const auto& [from, value] : frameTimes) {
    if (from > frame) break;
    seconds = value;
  }
  return seconds;
}

bool InputRecording::Parse(const std::string& text, InputRecording& out, std::string* error) {
  out = InputRecording{};
  std::istringstream in(text);
  std::string line;
  int lineNumber = 0;
  bool sawHeader = false, sawEnd = false;
  auto fail = [&](const std::string& what) {
    if (error) *error = "line " + std::to_string(lineNumber) + ": " + what;
    return false;
  };
  while (std::getline(in, line)) {
    ++lineNumber;
    if (line.empty()) continue;
    std::istringstream words(line);
    std::string head;
    words >> head;
    if (!sawHeader) {
      std::string version;
      words >> version;
      if (head != "tidebreak-input" || version != "1") return fail("not a tidebreak input recording");
      sawHeader = true;
      continue;
    }
    if (sawEnd) return fail("text after the end line");
    std::vector<std::string> rest;
    for (std::string w; words >> w;) rest.push_back(w);
    if (head == "seed") {
      if (rest.size() != 1 || !ReadNum(rest[0], out.seed)) return fail("bad seed");
    } else if (head == "flags") {
      out.flags = SplitEscaped(line.size() > 6 ? line.substr(6) : std::string());
    } else if (head == "dt") {
      int64_t frame = 0;
      double seconds = 0;
      if (rest.size() != 2 || !ReadNum(rest[0], frame) || frame < 0 || frame > kMaxFrames ||
          !ReadNum(rest[1], seconds) || !(seconds > 0 && seconds <= kMaxFrameTime) ||
          (!out.frameTimes.empty() && frame < out.frameTimes.back().first)) {
        return fail("bad frame time");
      }
      out.frameTimes.emplace_back(frame, seconds);
    } else if (head == "end") {
      if (rest.size() != 1 || !ReadNum(rest[0], out.frames) || out.frames < 0 || out.frames > kMaxFrames) {
        return fail("bad end (at most " + std::to_string(kMaxFrames) + " frames)");
      }
      sawEnd = true;
    } else {
      RecordedEvent e;
      bool known = false;
      for (const KindName& k : kKinds) {
        if (head == k.name) {
          e.kind = k.kind;
          known = true;
        }
      }
      if (!known) return fail("unknown item '" + head + "'");
      if (rest.empty() || !ReadNum(rest[0], e.frame) || e.frame < 0 || e.frame > kMaxFrames ||
          (!out.events.empty() && e.frame < out.events.back().frame)) {
        return fail("bad frame");
      }
      // Each field within the range of the SDL event field it fills (an enum or a narrower
      // integer would otherwise take a value it cannot hold), floats finite and in their range.
      bool ok = true;
      size_t used = 1;
      auto integer = [&](int64_t& f, int64_t lo, int64_t hi) {
        ok = ok && used < rest.size() && ReadNum(rest[used], f) && f >= lo && f <= hi;
        ++used;
      };
      auto real = [&](float& f, float lo, float hi) {
        ok = ok && used < rest.size() && ReadNum(rest[used], f) && f >= lo && f <= hi;  // NaN fails too
        ++used;
      };
      constexpr int64_t kU8 = UINT8_MAX, kU32 = UINT32_MAX, kS32Lo = INT32_MIN, kS32Hi = INT32_MAX;
      constexpr int64_t kS64Lo = INT64_MIN, kS64Hi = INT64_MAX;
      // Wheel steps become Sint32 too; a million steps in one event is far beyond any wheel.
      constexpr float kMaxWheel = 1e6f;
      switch (e.kind) {
        case RecordedEvent::Kind::MouseDown:
        case RecordedEvent::Kind::MouseUp:
          integer(e.a, 0, kU32);  // which mouse
          integer(e.b, 0, kU8);   // button
          integer(e.c, kS32Lo, kS32Hi);
          integer(e.d, kS32Lo, kS32Hi);
          break;
        case RecordedEvent::Kind::MouseMove:
          integer(e.a, 0, kU32);  // which mouse
          integer(e.b, 0, kU32);  // held buttons
          integer(e.c, kS32Lo, kS32Hi);
          integer(e.d, kS32Lo, kS32Hi);
          break;
        case RecordedEvent::Kind::Wheel:
          integer(e.a, 0, kU32);  // which mouse
          integer(e.b, 0, 0);     // steps are written as scrolled, never flipped
          real(e.x, -kMaxWheel, kMaxWheel);
          real(e.y, -kMaxWheel, kMaxWheel);
          break;
        case RecordedEvent::Kind::FingerDown:
        case RecordedEvent::Kind::FingerUp:
        case RecordedEvent::Kind::FingerMove:
          integer(e.a, kS64Lo, kS64Hi);  // touch device
          integer(e.b, kS64Lo, kS64Hi);  // finger
          real(e.x, 0.0f, 1.0f);         // places are fractions of the window
          real(e.y, 0.0f, 1.0f);
          break;
        case RecordedEvent::Kind::KeyDown:
        case RecordedEvent::Kind::KeyUp:
          integer(e.a, 0, SDL_NUM_SCANCODES - 1);
          integer(e.b, 0, 1);  // repeat
          break;
        case RecordedEvent::Kind::Text:
          // What one SDL text event holds: no NUL inside, and room for the terminating one.
          ok = rest.size() == 2 && Unhex(rest[1], e.text) && e.text.size() < SDL_TEXTINPUTEVENT_TEXT_SIZE &&
               e.text.find('\0') == std::string::npos;
          used = 2;
          break;
        case RecordedEvent::Kind::Focus:
          integer(e.a, 0, 1);
          break;
      }
      if (!ok || used != rest.size()) return fail("bad " + head + " event");
      out.events.push_back(std::move(e));
    }
  }
  if (!sawHeader) {
    if (error) *error = "empty recording";
    return false;
  }
  if (!sawEnd) {
    // A run that was cut off: play what was read.
    out.frames = out.events.empty() ? 0 : out.events.back().frame + 1;
    if (!out.frameTimes.empty()) out.frames = std::max(out.frames, out.frameTimes.back().first + 1);
  }
  return true;
}

bool InputRecording::Load(const std::string& path, InputRecording& out, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = path + ": " + why;
    return false;
  };
  // Not blocking: opening a pipe for reading would otherwise wait for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return fail(std::string("cannot open: ") + std::strerror(errno));
  struct FdCloser {
    int fd;
    ~FdCloser() { ::close(fd); }
  } closer{fd};
  struct stat info {};
  if (::fstat(fd, &info) != 0) return fail(std::string("cannot read: ") + std::strerror(errno));
  if (!S_ISREG(info.st_mode)) return fail("not a regular file");
  if (info.st_size > kMaxBytes) return fail("larger than " + std::to_string(kMaxBytes >> 20) + " MiB");
  // Read to the end, but never past the limit: the file may grow while it is read.
  std::string text(static_cast<size_t>(info.st_size), '\0');
  size_t have = 0;
  for (;;) {
    if (have == text.size()) {
      if (static_cast<int64_t>(text.size()) >= kMaxBytes + 1) break;
      text.resize(std::min<size_t>(text.size() + 4096, static_cast<size_t>(kMaxBytes) + 1));
    }
    const ssize_t n = ::read(fd, text.data() + have, text.size() - have);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(std::string("cannot read: ") + std::strerror(errno));
    }
    if (n == 0) break;
    have += static_cast<size_t>(n);
  }
  if (static_cast<int64_t>(have) > kMaxBytes) return fail("larger than " + std::to_string(kMaxBytes >> 20) + " MiB");
  text.resize(have);
  std::string why;
  if (!Parse(text, out, &why)) return fail(why);
  return true;
}

InputRecorder::InputRecorder(uint64_t seed, const std::vector<std::string>& flags) {
  text_.reserve(1 << 16);
  Write("tidebreak-input 1");
  Write("seed " + Num(seed));
  std::string line = "flags";
  for (const std::string& f : flags) line += " " + EscapeWord(f);
  Write(line);
  // The header is written before listening starts, so it precedes the events. previous_ lets
  // recorders nest: the destructor brings back the outer one if this one is still current, which
  // calls for ending them in reverse order of creation.
  previous_ = g_current;
  g_current = this;
  Platform::AddListener(this);
}

InputRecorder::~InputRecorder() {
  Platform::RemoveListener(this);
  if (file_) std::fclose(file_);
  if (g_current == this) g_current = previous_;
}

InputRecorder* InputRecorder::Current() { return g_current; }

// The new file is opened before the old one is closed, so a failure leaves the recording as it
// was. The text so far is then written out, which makes the file complete however late it is
// opened.
bool InputRecorder::OpenFile(const std::string& path, std::string* error) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    if (error) *error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  if (file_) std::fclose(file_);
  file_ = file;
  std::fwrite(text_.data(), 1, text_.size(), file_);
  std::fflush(file_);
  return true;
}

void InputRecorder::Write(const std::string& line) {
  text_ += line;
  text_ += '\n';
  if (file_) {
    std::fputs(line.c_str(), file_);
    std::fputc('\n', file_);
  }
}

// Must come before the frame's events, which are stamped with frame_. A dt line is written only
// when the time changes, as FrameTime carries the last value forward.
void InputRecorder::BeginFrame(int64_t frame, double seconds) {
  if (file_) std::fflush(file_);  // what the last frame read is on disk before the next runs
  frame_ = frame;
  if (seconds != lastFrameTime_) {
    Write("dt " + Num(frame) + " " + Num(seconds));
    lastFrameTime_ = seconds;
  }
}

// Only the first call counts; from then on OnPlatformEvent ignores events, so none lands after the
// end line.
void InputRecorder::Finish(int64_t frames) {
  if (finished_) return;
  finished_ = true;
  Write("end " + Num(frames));
  if (file_) std::fflush(file_);
}

// Adds an end line to the returned copy alone, counting the current frame: frame_ 41 gives "end
// 42". The recording itself goes on.
std::string InputRecorder::Snapshot() const { return finished_ ? text_ : text_ + "end " + Num(frame_ + 1) + "\n"; }

void InputRecorder::OnPlatformEvent(const SDL_Event& e) {
  if (finished_) return;
  const std::string f = Num(frame_);
  auto line = [&](RecordedEvent::Kind kind, std::initializer_list<std::string> fields) {
    std::string out = NameOf(kind);
    out += " " + f;
    for (const std::string& field : fields) out += " " + field;
    Write(out);
  };
  using K = RecordedEvent::Kind;
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      line(e.type == SDL_MOUSEBUTTONDOWN ? K::MouseDown : K::MouseUp,
           {Num(e.button.which), Num(e.button.button), Num(e.button.x), Num(e.button.y)});
      break;
    case SDL_MOUSEMOTION:
      line(K::MouseMove, {Num(e.motion.which), Num(e.motion.state), Num(e.motion.x), Num(e.motion.y)});
      break;
    case SDL_MOUSEWHEEL: {
      // A flipped wheel is straightened here and replayed as SDL_MOUSEWHEEL_NORMAL, so that it is
      // not reversed a second time.
      const float sign = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      line(K::Wheel, {Num(e.wheel.which), Num(0), Num(e.wheel.preciseX * sign), Num(e.wheel.preciseY * sign)});
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
      line(e.type == SDL_FINGERDOWN ? K::FingerDown
           : e.type == SDL_FINGERUP ? K::FingerUp
                                    : K::FingerMove,
           {Num(e.tfinger.touchId), Num(e.tfinger.fingerId), Num(e.tfinger.x), Num(e.tfinger.y)});
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      line(e.type == SDL_KEYDOWN ? K::KeyDown : K::KeyUp,
           {Num(static_cast<int>(e.key.keysym.scancode)), Num(e.key.repeat)});
      break;
    case SDL_TEXTINPUT:
      line(K::Text, {Hex(e.text.text)});
      break;
    case SDL_WINDOWEVENT:
      // Focus loss makes InputState drop held keys, so it has to be replayed like any key; other
      // window events are left out.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        line(K::Focus, {Num(e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ? 1 : 0)});
      }
      break;
    default:
      break;
  }
}

InputReplayer::InputReplayer(InputRecording recording) : recording_(std::move(recording)) {}

double InputReplayer::FrameTime(int64_t frame) {
  const auto& times = recording_.frameTimes;
  if (times.empty()) return recording_.FrameTime(frame);
  if (frameTime_ >= times.size() || times[frameTime_].first > frame) frameTime_ = 0;  // asked out of order
  while (frameTime_ + 1 < times.size() && times[frameTime_ + 1].first <= frame) ++frameTime_;
  return times[frameTime_].second;
}

// Call with rising frame numbers, before the frame's events are pumped. next_ only moves forward,
// so an event is pushed at most once. Returns false without SDL's event subsystem or when a push
// fails.
bool InputReplayer::PushFrame(int64_t frame) {
  if (!SDL_WasInit(SDL_INIT_EVENTS)) return false;
  bool ok = true;
  while (next_ < recording_.events.size() && recording_.events[next_].frame <= frame) {
    const RecordedEvent& r = recording_.events[next_++];
    if (r.frame < frame) continue;  // frames already gone by (none when played from the start)
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    using K = RecordedEvent::Kind;
    switch (r.kind) {
      case K::MouseDown:
      case K::MouseUp:
        e.type = r.kind == K::MouseDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.which = static_cast<Uint32>(r.a);
        e.button.button = static_cast<Uint8>(r.b);
        e.button.state = r.kind == K::MouseDown ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = static_cast<Sint32>(r.c);
        e.button.y = static_cast<Sint32>(r.d);
        break;
      case K::MouseMove:
        e.type = SDL_MOUSEMOTION;
        e.motion.which = static_cast<Uint32>(r.a);
        e.motion.state = static_cast<Uint32>(r.b);
        e.motion.x = static_cast<Sint32>(r.c);
        e.motion.y = static_cast<Sint32>(r.d);
        break;
      case K::Wheel:
        e.type = SDL_MOUSEWHEEL;
        e.wheel.which = static_cast<Uint32>(r.a);
        e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        e.wheel.preciseX = r.x;
        e.wheel.preciseY = r.y;
        e.wheel.x = static_cast<Sint32>(r.x);
        e.wheel.y = static_cast<Sint32>(r.y);
        break;
      case K::FingerDown:
      case K::FingerUp:
      case K::FingerMove:
        e.type = r.kind == K::FingerDown ? SDL_FINGERDOWN : r.kind == K::FingerUp ? SDL_FINGERUP : SDL_FINGERMOTION;
        e.tfinger.touchId = r.a;
        e.tfinger.fingerId = r.b;
        e.tfinger.x = r.x;
        e.tfinger.y = r.y;
        break;
      case K::KeyDown:
      case K::KeyUp:
        e.type = r.kind == K::KeyDown ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = r.kind == K::KeyDown ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = static_cast<Uint8>(r.b);
        e.key.keysym.scancode = static_cast<SDL_Scancode>(r.a);
        e.key.keysym.sym = SDL_GetKeyFromScancode(e.key.keysym.scancode);
        break;
      case K::Text:
        e.type = SDL_TEXTINPUT;
        // Copying one byte less than the array holds leaves the zero from memset as the
        // terminator.
        std::strncpy(e.text.text, r.text.c_str(), SDL_TEXTINPUTEVENT_TEXT_SIZE - 1);
        break;
      case K::Focus:
        e.type = SDL_WINDOWEVENT;
        e.window.event = r.a ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
        break;
    }
    // The push stands left of && so that it still runs after an earlier one has failed. SDL copies
    // the event into its queue, so the local e can be reused.
    ok = SDL_PushEvent(&e) == 1 && ok;
  }
  return ok;
}

}  // namespace engine
