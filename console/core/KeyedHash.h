#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// HMAC-SHA-256 (libsodium): a keyed hash, so the console can show a stable, app-specific identifier
// derived from a machine identifier without revealing the identifier itself; and the random tokens
// the console hands out, from the same library's generator.
class KeyedHash {
 public:
  using Digest = std::array<uint8_t, 32>;

  static Digest Sha256(std::string_view data);
  static Digest HmacSha256(std::string_view key, std::string_view message);
  // `bytes` bytes from the operating system's cryptographic generator, as lower-case hex.
  static std::string RandomToken(size_t bytes);
  // Lower-case hex of the first `bytes` bytes of a digest.
  static std::string Hex(const Digest& digest, size_t bytes = 32);
  // The identifier the console shows for a machine: 32 hex digits (128 bits) of the keyed hash.
  static std::string AppSpecificId(std::string_view key, std::string_view machineId);
};
