#include "console/logs/CommandLine.h"

#include <charconv>
#include <cmath>

CommandLine CommandLine::Parse(std::string_view text) {
  CommandLine line;
  std::string word;
  bool inWord = false;
  char quote = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quote) {
      if (c == quote) {
        quote = 0;
      } else if (quote == '"' && c == '\\' && i + 1 < text.size() && (text[i + 1] == '"' || text[i + 1] == '\\')) {
        word += text[++i];
      } else {
        word += c;
      }
      continue;
    }
    if (c == ' ' || c == '\t') {
      if (inWord) {
        line.words.push_back(std::move(word));
        word.clear();
        inWord = false;
      }
      continue;
    }
    if (!inWord) {
      inWord = true;
      line.lastWordStart = i;
    }
    if (c == '"' || c == '\'') {
      quote = c;
    } else {
      word += c;
    }
  }
  if (quote) {
    line.error = "unterminated quote";
    line.openQuote = quote;
  }
  if (inWord) {
    line.words.push_back(std::move(word));
  } else {
    line.endsInSpace = !text.empty();
    line.lastWordStart = text.size();
  }
  return line;
}

std::string CommandLine::Quote(std::string_view word) {
  // An empty word needs quotes too, or Parse would find no word there.
  bool plain = !word.empty();
  for (const char c : word) {
    if (c == ' ' || c == '\t' || c == '"' || c == '\'' || c == '\\') plain = false;
  }
  if (plain) return std::string(word);
  std::string out = "\"";
  for (const char c : word) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  out += '"';
  return out;
}

namespace {
// from_chars takes a leading '-' but no '+': a '+' is dropped here, and a sign after it refused,
// so "+-5" is not read as -5.
bool TakeSign(std::string_view& text) {
  if (text.empty() || text.front() != '+') return true;
  text.remove_prefix(1);
  return text.empty() || (text.front() != '-' && text.front() != '+');
}
}  // namespace

bool ParseCommandInt(std::string_view text, long long& out) {
  if (!TakeSign(text)) return false;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return !text.empty() && ec == std::errc() && ptr == text.data() + text.size();
}

bool ParseCommandFloat(std::string_view text, double& out) {
  if (!TakeSign(text)) return false;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return !text.empty() && ec == std::errc() && ptr == text.data() + text.size() && std::isfinite(out);
}

bool ParseCommandBool(std::string_view text, bool& out) {
  if (text == "true" || text == "on" || text == "yes" || text == "1") {
    out = true;
    return true;
  }
  if (text == "false" || text == "off" || text == "no" || text == "0") {
    out = false;
    return true;
  }
  return false;
}
