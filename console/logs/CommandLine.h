#pragma once

#include <string>
#include <string_view>
#include <vector>

// A typed command line split into words. Words are separated by spaces; "double" or 'single'
// quotes keep spaces inside one word; inside double quotes a backslash escapes " and \.
struct CommandLine {
  std::vector<std::string> words;
  std::string error;         // empty when the line parsed ("unterminated quote")
  bool endsInSpace = false;  // the cursor is past the last word (completion starts a new one)
  size_t lastWordStart = 0;  // byte where the last word begins in the typed text
  char openQuote = 0;        // the quote still open at the end of the text (the error says so too)

  static CommandLine Parse(std::string_view text);
  // The word as it must be typed to come back as itself (quoted when it has to be).
  static std::string Quote(std::string_view word);
};

// Whole-text, locale-free number parses.
bool ParseCommandInt(std::string_view text, long long& out);
bool ParseCommandFloat(std::string_view text, double& out);  // finite only
// true/false, on/off, yes/no, 1/0.
bool ParseCommandBool(std::string_view text, bool& out);
