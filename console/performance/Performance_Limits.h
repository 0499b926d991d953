#pragma once

#include <string_view>

// The overlay's settings are stored as given; where a value is used it is brought into its valid
// range, with one warning naming the setting and the value used instead.
namespace Performance_Limits {

constexpr int kMinResolution = 10, kMaxResolution = 300;
constexpr int kMinUpdateRate = 1, kMaxUpdateRate = 200;

int Resolution(int value, std::string_view setting);
int UpdateRate(int value, std::string_view setting);
// A power of two from 64 to 8192 (rounded down to one).
int SpectrumSize(int value);
// Forgets which bad values were reported (a new overlay reports them again).
void Reset();

}  // namespace Performance_Limits
