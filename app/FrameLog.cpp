#include "app/FrameLog.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <numeric>

namespace app {

FrameLog::~FrameLog() {
  if (file_) std::fclose(file_);
}

bool FrameLog::Open(const std::string& path, std::string* error) {
  file_ = std::fopen(path.c_str(), "w");
  if (!file_) {
    if (error) *error = "cannot write the frame log " + path + ": " + std::strerror(errno);
    return false;
  }
  path_ = path;
  failed_ = std::fputs("frame,wallMs,simSeconds\n", file_) < 0;
  return true;
}

void FrameLog::Add(int64_t frame, double wallSeconds, double simSeconds) {
  if (keepRates_) {
    // Room for some twenty minutes at 60 frames a second before the first regrowth.
    if (frameSeconds_.capacity() == 0) frameSeconds_.reserve(1 << 16);
    frameSeconds_.push_back(wallSeconds);
  }
  if (!file_) return;
  // std::to_chars: "." as the decimal point whatever the locale, and no heap.
  char row[96];
  char* p = row;
  char* const end = row + sizeof row;
  p = std::to_chars(p, end, static_cast<long long>(frame)).ptr;
  *p++ = ',';
  p = std::to_chars(p, end - 2, wallSeconds * 1000.0, std::chars_format::fixed, 4).ptr;
  *p++ = ',';
  p = std::to_chars(p, end - 1, simSeconds, std::chars_format::fixed, 6).ptr;
  *p++ = '\n';
  if (std::fwrite(row, 1, static_cast<size_t>(p - row), file_) != static_cast<size_t>(p - row)) failed_ = true;
}

FrameRates FrameLog::Rates() const {
  FrameRates rates;
  if (frameSeconds_.empty()) return rates;
  const auto rate = [](double frames, double seconds) { return seconds > 0 ? frames / seconds : 0.0; };
  rates.average =
      rate(static_cast<double>(frameSeconds_.size()), std::accumulate(frameSeconds_.begin(), frameSeconds_.end(), 0.0));
  // The slowest frames first: the 1% at the front, and the 0.1% at the front of those.
  std::vector<double> slowest = frameSeconds_;
  const auto share = [&](size_t per) { return std::max<size_t>(1, (slowest.size() + per - 1) / per); };
  const size_t onePercent = share(100), zero1Percent = share(1000);
  std::nth_element(slowest.begin(), slowest.begin() + static_cast<std::ptrdiff_t>(onePercent - 1), slowest.end(),
                   std::greater<>());
  std::nth_element(slowest.begin(), slowest.begin() + static_cast<std::ptrdiff_t>(zero1Percent - 1),
                   slowest.begin() + static_cast<std::ptrdiff_t>(onePercent), std::greater<>());
  const auto sumOfFirst = [&](size_t n) {
    return std::accumulate(slowest.begin(), slowest.begin() + static_cast<std::ptrdiff_t>(n), 0.0);
  };
  rates.onePercentLow = rate(static_cast<double>(onePercent), sumOfFirst(onePercent));
  rates.zero1PercentLow = rate(static_cast<double>(zero1Percent), sumOfFirst(zero1Percent));
  return rates;
}

bool FrameLog::Close(std::string* error) {
  if (!file_) return true;
  // fclose flushes buffered rows, so a full disk may first show up here.
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  if (failed_ || !closed) {
    if (error) *error = "the frame log " + path_ + " is incomplete: " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace app
