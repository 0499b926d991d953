#pragma once

namespace engine {

// Window applied to the samples before the spectrum is taken.
enum class FFTWindow { Rectangular, Triangle, Hamming, Hanning, Blackman, BlackmanHarris };

}  // namespace engine
