#include "console/core/KeyedHash.h"

#include <sodium.h>

#include <stdexcept>

namespace {

// libsodium picks its implementations once per process; every entry point here goes through this.
void EnsureSodium() {
  static const bool ready = sodium_init() >= 0;
  if (!ready) throw std::runtime_error("libsodium failed to initialise");
}

const unsigned char* Bytes(std::string_view text) { return reinterpret_cast<const unsigned char*>(text.data()); }

}  // namespace

KeyedHash::Digest KeyedHash::Sha256(std::string_view data) {
  EnsureSodium();
  static_assert(sizeof(Digest) == crypto_hash_sha256_BYTES);
  Digest out;
  crypto_hash_sha256(out.data(), Bytes(data), data.size());
  return out;
}

KeyedHash::Digest KeyedHash::HmacSha256(std::string_view key, std::string_view message) {
  EnsureSodium();
  static_assert(sizeof(Digest) == crypto_auth_hmacsha256_BYTES);
  // The streaming form takes a key of any length (a key longer than a block is hashed first); the
  // one-shot form wants exactly 32 bytes.
  crypto_auth_hmacsha256_state state;
  crypto_auth_hmacsha256_init(&state, Bytes(key), key.size());
  crypto_auth_hmacsha256_update(&state, Bytes(message), message.size());
  Digest out;
  crypto_auth_hmacsha256_final(&state, out.data());
  sodium_memzero(&state, sizeof state);
  return out;
}

std::string KeyedHash::RandomToken(size_t bytes) {
  EnsureSodium();
  std::string raw(bytes, '\0');
  randombytes_buf(raw.data(), raw.size());
  std::string hex(bytes * 2 + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), Bytes(raw), raw.size());
  hex.pop_back();
  return hex;
}

std::string KeyedHash::Hex(const Digest& digest, size_t bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (size_t i = 0; i < bytes && i < digest.size(); ++i) {
    out.push_back(kDigits[digest[i] >> 4]);
    out.push_back(kDigits[digest[i] & 15]);
  }
  return out;
}

std::string KeyedHash::AppSpecificId(std::string_view key, std::string_view machineId) {
  return Hex(HmacSha256(key, machineId), 16);
}
