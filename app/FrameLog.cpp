/*
 * Collects frame times for the frame-rate figures, with or without a file, and writes CSV rows
 * once Open has succeeded. A failed write is only remembered in failed_; Close reports it.
 */
#include "app/FrameLog.h"

#include <cerrno>
#include <charconv>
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
  // std::to_chars: "." as the decimal point whatever the locale, and no heap.
  char row[96];
  char* p = row;
  char* const end = row + sizeof row;
  p = std::to_chars(p, end, static_cast<long long>(frame)).ptr;
  *p++ = ',';
  // The shrinking limits keep room for the separators: if a number does not fit, to_chars returns
  // its limit, and the comma and newline still land inside row.
  p = std::to_chars(p, end - 2, wallSeconds * 1000.0, std::chars_format::fixed, 4).ptr;
  *p++ = ',';
  p = std::to_chars(p, end - 1, simSeconds, std::chars_format::fixed, 6).ptr;
  *p++ = '\n';
  if (std::fwrite(row, 1, static_cast<size_t>(p - row), file_) != static_cast<size_t>(p - row)) failed_ = true;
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
