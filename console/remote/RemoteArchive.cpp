#include "console/remote/RemoteArchive.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <stdexcept>

namespace {

constexpr size_t kBlock = 512;

// An octal field of `width` bytes: digits and a terminating NUL.
void Octal(char* field, size_t width, unsigned long long value) {
  std::snprintf(field, width, "%0*llo", int(width - 1), value);
}

}  // namespace

void RemoteArchive::AddFolder(std::string_view name) { AddEntry(std::string(name) + "/", {}, '5'); }

void RemoteArchive::AddFile(std::string_view name, std::string_view contents) { AddEntry(name, contents, '0'); }

void RemoteArchive::AddEntry(std::string_view name, std::string_view contents, char type) {
  if (name.size() > 99) throw std::invalid_argument("archive entry name too long");
  char header[kBlock] = {};
  std::memcpy(header, name.data(), name.size());
  Octal(header + 100, 8, type == '5' ? 0755 : 0644);  // mode
  Octal(header + 108, 8, 0);                          // owner
  Octal(header + 116, 8, 0);                          // group
  Octal(header + 124, 12, contents.size());
  Octal(header + 136, 12, static_cast<unsigned long long>(std::time(nullptr)));
  header[156] = type;
  std::memcpy(header + 257, "ustar", 6);
  std::memcpy(header + 263, "00", 2);
  // The checksum is summed with its own field as spaces.
  std::memset(header + 148, ' ', 8);
  unsigned sum = 0;
  for (unsigned char c : header) sum += c;
  std::snprintf(header + 148, 8, "%06o", sum);
  header[155] = ' ';
  bytes_.append(header, kBlock);
  bytes_.append(contents);
  bytes_.append((kBlock - contents.size() % kBlock) % kBlock, '\0');
}

std::string RemoteArchive::Finish() const { return bytes_ + std::string(2 * kBlock, '\0'); }
