#pragma once

#include <cstddef>
#include <string_view>

// Numbers as the console shows and reads them, whatever the locale: "." is the decimal point,
// floats keep 7 significant digits and switch to exponent form when very large or very small
// ("1.234568", "1e+07", "1.5e-05"). A parse counts only when it takes the whole text, and a
// number outside the type's range counts as not parsed.
namespace debug_number {

// Large enough for any float or int text.
constexpr size_t kBufferSize = 32;

// Writes the text into `out` (kBufferSize characters) and returns its length. No allocation.
size_t FormatFloat(float value, char* out);
size_t FormatInt(int value, char* out);

bool ParseFloat(std::string_view text, float& out);
bool ParseInt(std::string_view text, int& out);

// value + delta, held within the int range instead of overflowing.
int SaturatingAdd(int value, long long delta);

}  // namespace debug_number
