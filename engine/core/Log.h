/*
 * Declares the log entry points and turns values into text for messages. FormatText converts each
 * argument with a ToText overload and passes the resulting strings to FormatIndexed, which fills
 * the numbered placeholders. The Log functions take the finished text and share process-wide
 * state, so no instance is needed.
 */
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

// The order matters: the echo threshold compares these values and LogHistory uses them as indexes
// into a three-element array.
enum class LogType { Info, Warning, Error };

const char* LogTypeName(LogType type);

// The engine's log. Messages go to every listener (the console's log viewer, tests) and, unless
// echo is turned off, to stderr.
class Log {
 public:
  using Listener = std::function<void(LogType type, std::string_view message)>;

  static void Info(std::string_view message);
  static void Warning(std::string_view message);
  static void Error(std::string_view message);
  static void Write(LogType type, std::string_view message);

  static int AddListener(Listener listener);
  static void RemoveListener(int id);
  static void SetEcho(bool echo);
  static void SetMinimumEchoLevel(LogType type);
};

namespace detail {
std::string ToText(std::string_view value);
inline std::string ToText(const std::string& value) { return value; }
// value must not be null, as a std::string is built from it.
inline std::string ToText(const char* value) { return value; }
std::string ToText(long long value);
std::string ToText(unsigned long long value);
inline std::string ToText(int value) { return ToText(static_cast<long long>(value)); }
inline std::string ToText(long value) { return ToText(static_cast<long long>(value)); }
inline std::string ToText(unsigned value) { return ToText(static_cast<unsigned long long>(value)); }
inline std::string ToText(unsigned long value) { return ToText(static_cast<unsigned long long>(value)); }
std::string ToText(double value);
inline std::string ToText(float value) { return ToText(static_cast<double>(value)); }
std::string FormatIndexed(std::string_view pattern, const std::string* args, size_t count);
}  // namespace detail

// Formats "{0} ... {1}" with the arguments' text forms; "{{" and "}}" stand for braces.
template <class... Args>
std::string FormatText(std::string_view pattern, const Args&... args) {
  // The empty first element keeps the array valid with no arguments; parts + 1 skips it, so {0} is
  // the first argument.
  const std::string parts[] = {std::string(), detail::ToText(args)...};
  return detail::FormatIndexed(pattern, parts + 1, sizeof...(Args));
}

}  // namespace engine
