#pragma once

#include <cstddef>
#include <string_view>

// A whole number as the game shows money: digits grouped by thousands with commas ("34,700",
// "-1,234"), optionally led by "+" when positive ("+1,200" for coins won). Written into its own
// buffer, so the HUD can rewrite it every frame of a count-up without touching the heap.
class GroupedNumber {
 public:
  explicit GroupedNumber(long long value, bool plusWhenPositive = false);

  std::string_view View() const { return {buffer_, length_}; }

 private:
  char buffer_[32];  // "+" or "-", 19 digits, 6 commas
  std::size_t length_ = 0;
};
