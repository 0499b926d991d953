// Arbitrary bytes as settings.db and as its write-ahead log, opened through the real store.
// Input: a flags byte, the main file's length (two bytes, little end first), the main file, then
// the log. With flag bit 0 the harness gives the log valid salts and checksums first, so that its
// frames reach the pages instead of being thrown away at the first checksum.
//
// Whatever the files hold, the store opens (never a start-up failure for damaged bytes), a file it
// moves aside keeps the original bytes, and the opened store takes writes that a reopen reads back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FuzzCheck.h"
#include "FuzzFiles.h"
#include "engine/core/Log.h"
#include "engine/storage/SettingsStore.h"

namespace {

uint32_t Get32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
void Put32(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v >> 24);
  p[1] = uint8_t(v >> 16);
  p[2] = uint8_t(v >> 8);
  p[3] = uint8_t(v);
}

// The log's running checksum over 8-byte steps; the words are big-endian when the magic's low bit
// is set and little-endian otherwise.
void Checksum(const uint8_t* p, size_t size, bool bigEndian, uint32_t& s0, uint32_t& s1) {
  for (size_t i = 0; i + 8 <= size; i += 8) {
    uint32_t a = Get32(p + i), b = Get32(p + i + 4);
    if (!bigEndian) {
      a = __builtin_bswap32(a);
      b = __builtin_bswap32(b);
    }
    s0 += a + s1;
    s1 += b + s0;
  }
}

void MendLog(std::string& log) {
  if (log.size() < 32) return;
  auto* p = reinterpret_cast<uint8_t*>(log.data());
  uint32_t magic = Get32(p);
  if ((magic & ~1u) != 0x377f0682u) magic = 0x377f0682u;
  Put32(p, magic);
  Put32(p + 4, 3007000);
  uint32_t pageSize = Get32(p + 8);
  if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0) pageSize = 512;
  Put32(p + 8, pageSize);
  const bool bigEndian = (magic & 1) != 0;
  uint32_t s0 = 0, s1 = 0;
  Checksum(p, 24, bigEndian, s0, s1);
  Put32(p + 24, s0);
  Put32(p + 28, s1);
  const size_t frame = 24 + size_t(pageSize);
  for (size_t at = 32; at + frame <= log.size(); at += frame) {
    uint8_t* f = p + at;
    std::memcpy(f + 8, p + 16, 8);  // the header's salts
    Checksum(f, 8, bigEndian, s0, s1);
    Checksum(f + 24, pageSize, bigEndian, s0, s1);
    Put32(f + 16, s0);
    Put32(f + 20, s1);
  }
}

FuzzFolder* folder = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Quiet unless asked: a log line per input would cost more than the input.
  engine::Log::SetEcho(std::getenv("FUZZ_VERBOSE") != nullptr);
  static FuzzFolder instance;  // removed with what it holds when the run exits
  folder = &instance;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  const uint8_t flags = data[0];
  const size_t mainSize = std::min<size_t>(size_t(data[1]) | size_t(data[2]) << 8, size - 3);
  const uint8_t* main = data + 3;
  std::string log(reinterpret_cast<const char*>(main + mainSize), size - 3 - mainSize);
  if (flags & 1) MendLog(log);

  folder->Empty();
  const std::filesystem::path path = folder->Path() / "settings.db";
  WriteBytes(path, main, mainSize);
  if (!log.empty())
    WriteBytes(folder->Path().string() + "/settings.db-wal", reinterpret_cast<const uint8_t*>(log.data()), log.size());

  std::string error;
  {
    std::unique_ptr<engine::SettingsStore> store = engine::SettingsStore::Open(path.string(), &error);
    if (!store) std::fprintf(stderr, "open failed: %s\n", error.c_str());
    FUZZ_CHECK(store != nullptr);
    if (!store->MovedAsidePath().empty()) {
      FUZZ_CHECK(ReadBytes(store->MovedAsidePath()) == std::string(reinterpret_cast<const char*>(main), mainSize));
    }

    // Read everything the file holds, the way --print-settings and the console do.
    for (const engine::SettingsEntry& entry : store->Entries()) {
      FUZZ_CHECK(store->HasKey(entry.key));
      if (entry.isInt) {
        FUZZ_CHECK(store->GetString(entry.key, "default") == "default");
      } else {
        FUZZ_CHECK(store->GetInt(entry.key, -7) == -7);
      }
    }
    FUZZ_CHECK(store->SetInt("fuzz.int", 7));
    FUZZ_CHECK(store->SetString("fuzz.text", "seven"));
    FUZZ_CHECK(store->GetInt("fuzz.int") == 7);
    // Not a property: a log whose checksummed frames name pages far past the end passes the open
    // check, reads and writes fine, and only its checkpoint reports the damage. The values stay
    // safe in the log, which the reopen below shows.
    store->Flush();
  }

  std::unique_ptr<engine::SettingsStore> again = engine::SettingsStore::Open(path.string(), &error);
  FUZZ_CHECK(again != nullptr);
  FUZZ_CHECK(again->MovedAsidePath().empty());
  FUZZ_CHECK(again->GetInt("fuzz.int") == 7);
  FUZZ_CHECK(again->GetString("fuzz.text") == "seven");
  return 0;
}
