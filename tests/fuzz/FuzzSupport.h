#pragma once

// Shared pieces of the fuzz harnesses: a private scratch folder per process and quiet logging
// (FUZZ_ECHO=1 in the environment shows the log, to see what an input did).
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"

namespace fuzz {

// A folder of this process under the temp dir, emptied for every input.
inline const std::filesystem::path& Scratch() {
  static const std::filesystem::path dir = [] {
    auto d = std::filesystem::temp_directory_path() / ("tidebreak-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(d);
    if (!getenv("FUZZ_ECHO"))
      engine::Log::SetEcho(false);  // damaged inputs warn by design; millions of lines help nobody
    return d;
  }();
  return dir;
}

inline void ClearScratch() {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(Scratch(), ec)) std::filesystem::remove_all(entry, ec);
}

inline void WriteFile(const std::filesystem::path& path, const uint8_t* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace fuzz
