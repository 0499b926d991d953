#pragma once

#include <cstdint>
#include <fstream>
#include <string>

namespace engine {

// Whether the write-ahead log beside the database file `path` has a sound header (SQLite would
// replay it) that declares another page size than the file's own header. SQLite always writes a log
// at its file's page size, so only damage or a crafted file disagrees, and SQLite 3.40 then copies
// whole log pages into buffers sized for the file's pages, reading past their end. Such a file goes
// aside before SQLite opens it. A log with a bad header checksum is ignored by SQLite, and by this.
inline bool LogPageSizeDisagrees(const std::string& path) {
  const auto read = [](const std::string& file, unsigned char* out, std::streamsize count) {
    std::ifstream in(file, std::ios::binary);
    return in.read(reinterpret_cast<char*>(out), count) && in.gcount() == count;
  };
  const auto word = [](const unsigned char* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
  };
  unsigned char file[100];
  unsigned char log[32];
  if (!read(path, file, sizeof file) || !read(path + "-wal", log, sizeof log)) return false;
  const uint32_t magic = word(log);
  if ((magic & ~1u) != 0x377f0682u) return false;
  const uint32_t logPage = word(log + 8);
  if (logPage < 512 || logPage > 65536 || (logPage & (logPage - 1)) != 0) return false;
  // The header's checksum over its first 24 bytes, in the byte order the magic names.
  const bool bigEndian = (magic & 1) != 0;
  uint32_t s0 = 0, s1 = 0;
  for (int i = 0; i < 24; i += 8) {
    uint32_t a = word(log + i), b = word(log + i + 4);
    if (!bigEndian) {
      a = __builtin_bswap32(a);
      b = __builtin_bswap32(b);
    }
    s0 += a + s1;
    s1 += b + s0;
  }
  if (s0 != word(log + 24) || s1 != word(log + 28)) return false;
  const uint32_t filePage = uint32_t(file[16]) << 8 | file[17];
  return (filePage == 1 ? 65536u : filePage) != logPage;
}

}  // namespace engine
