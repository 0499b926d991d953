/*
 * Stores each log message in LogHistory, echoes it to stderr and passes it to the registered
 * listeners. Info, Warning and Error go through Write, which works on one shared LogState that
 * also holds the listener list and the echo settings. That state is shared without a lock, so
 * calls belong on the main thread, as for LogHistory. FormatIndexed builds the text that
 * FormatText returns.
 */
#include "engine/core/Log.h"

#include "engine/core/LogHistory.h"

#include <cstdio>
#include <sstream>
#include <vector>

namespace engine {
namespace {
struct LogState {
  std::vector<std::pair<int, Log::Listener>> listeners;
  int nextId = 1;
  bool echo = true;
  LogType minimumEcho = LogType::Info;
  bool dispatching = false;
};
LogState& State() {
  static LogState state;
  return state;
}
}  // namespace

const char* LogTypeName(LogType type) {
  switch (type) {
    case LogType::Info: return "info";
    case LogType::Warning: return "warning";
    case LogType::Error: return "error";
  }
  return "?";
}

void Log::Info(std::string_view message) { Write(LogType::Info, message); }
void Log::Warning(std::string_view message) { Write(LogType::Warning, message); }
void Log::Error(std::string_view message) { Write(LogType::Error, message); }

void Log::Write(LogType type, std::string_view message) {
  LogHistory::Capture(type, message);
  LogState& s = State();
  // The echo settings filter stderr only; history and listeners still get the message.
  if (s.echo && type >= s.minimumEcho) {
    std::fprintf(stderr, "[%s] %.*s\n", LogTypeName(type), static_cast<int>(message.size()), message.data());
  }
  if (s.dispatching) return;  // a listener that logs must not recurse forever
  s.dispatching = true;
  const auto listeners = s.listeners;  // a listener may remove itself
  for (const auto& [id, listener] : listeners) {
    // A throwing listener is ignored so the others still get the message and dispatching is
    // cleared again.
    try {
      listener(type, message);
    } catch (...) {
    }
  }
  s.dispatching = false;
}

int Log::AddListener(Listener listener) {
  LogState& s = State();
  s.listeners.emplace_back(s.nextId, std::move(listener));
  return s.nextId++;
}

void Log::RemoveListener(int id) { std::erase_if(State().listeners, [id](const auto& e) { return e.first == id; }); }

void Log::SetEcho(bool echo) { State().echo = echo; }
void Log::SetMinimumEchoLevel(LogType type) { State().minimumEcho = type; }

namespace detail {
std::string ToText(std::string_view value) { return std::string(value); }
std::string ToText(long long value) { return std::to_string(value); }
std::string ToText(unsigned long long value) { return std::to_string(value); }
std::string ToText(double value) {
  std::ostringstream out;
  // Default stream formatting keeps six significant digits: 3.14159265 becomes 3.14159.
  out << value;
  return out.str();
}

std::string FormatIndexed(std::string_view pattern, const std::string* args, size_t count) {
  std::string out;
  out.reserve(pattern.size() + 16);
  for (size_t i = 0; i < pattern.size(); ++i) {
    const char ch = pattern[i];
    // Doubled braces are taken first, so {{0}} gives the text {0} and not an argument.
    if (ch == '{' && i + 1 < pattern.size() && pattern[i + 1] == '{') {
      out += '{';
      ++i;
    } else if (ch == '}' && i + 1 < pattern.size() && pattern[i + 1] == '}') {
      out += '}';
      ++i;
    } else if (ch == '{') {
      size_t end = pattern.find('}', i);
      size_t index = 0;
      bool numeric = end != std::string_view::npos && end > i + 1;
      for (size_t k = i + 1; numeric && k < end; ++k) {
        if (pattern[k] < '0' || pattern[k] > '9') numeric = false;
        else index = index * 10 + static_cast<size_t>(pattern[k] - '0');
      }
      // A number out of range or a malformed placeholder stays as written: with two arguments, {1}
      // is replaced and {2} is printed literally. In that case only the brace is emitted here, and
      // the loop copies the rest.
      if (numeric && index < count) {
        out += args[index];
        i = end;
      } else {
        out += ch;
      }
    } else {
      out += ch;
    }
  }
  return out;
}
}  // namespace detail

}  // namespace engine
