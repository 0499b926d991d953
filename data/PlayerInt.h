#pragma once

#include <cstddef>
#include <functional>
#include <string>

// An integer mirrored into the persistent settings store under its key. Equality and hash go by
// the key.
class PlayerInt {
 public:
  // value := the stored integer under key, or defaultValue when the key is absent.
  PlayerInt(std::string key, int defaultValue);

  std::string key;
  int value = 0;

  // value := v, written to the settings store at once (no flush).
  void Set(int v);

  operator int() const { return value; }
  std::string ToString() const { return std::to_string(value); }
  bool operator==(const PlayerInt& other) const { return key == other.key; }
};

template <>
struct std::hash<PlayerInt> {
  size_t operator()(const PlayerInt& p) const { return std::hash<std::string>{}(p.key); }
};
