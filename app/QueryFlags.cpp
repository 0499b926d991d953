#include "app/QueryFlags.h"

#include <algorithm>
#include <array>

namespace app {
namespace {

constexpr std::array<std::string_view, 2> kSwitches = {"autoplay", "summary"};
constexpr std::array<std::string_view, 3> kValued = {"levels", "seconds", "seed"};

bool Contains(const auto& list, std::string_view name) { return std::find(list.begin(), list.end(), name) != list.end(); }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Form encoding: '+' is a space and %XX a byte; a malformed escape stays as it is.
std::string Decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 && HexDigit(text[i + 2]) >= 0) {
      out += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

std::vector<std::string> FlagsFromQuery(std::string_view query, std::vector<std::string>* ignored) {
  if (!query.empty() && query.front() == '?') query.remove_prefix(1);
  std::vector<std::string> flags;
  while (!query.empty()) {
    const size_t amp = query.find('&');
    const std::string_view pair = query.substr(0, amp);
    query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
    if (pair.empty()) continue;
    const size_t eq = pair.find('=');
    const std::string name = Decode(pair.substr(0, eq));
    const std::string value = eq == std::string_view::npos ? std::string() : Decode(pair.substr(eq + 1));
    if (Contains(kSwitches, name)) {
      if (value != "0" && value != "false") flags.push_back("--" + name);
    } else if (Contains(kValued, name)) {
      // A key with no value passes an empty one, which the flag's own check turns down.
      flags.push_back("--" + name);
      flags.push_back(value);
    } else if (ignored) {
      ignored->push_back(name);
    }
  }
  return flags;
}

}  // namespace app
