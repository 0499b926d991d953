#include "app/FrameLog.h"

#include <cerrno>
#include <cstring>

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
  samples_.AddFrame(static_cast<float>(wallSeconds));
  if (!file_) return;
  // Plain C formatting: "." as the decimal point whatever the locale ("C" at start-up, never set).
  if (std::fprintf(file_, "%lld,%.4f,%.6f\n", static_cast<long long>(frame), wallSeconds * 1000.0, simSeconds) < 0)
    failed_ = true;
}

bool FrameLog::Close(std::string* error) {
  if (!file_) return true;
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  if (failed_ || !closed) {
    if (error) *error = "the frame log " + path_ + " is incomplete: " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace app
