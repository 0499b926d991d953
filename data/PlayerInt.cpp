#include "data/PlayerInt.h"

#include <utility>

#include "engine/storage/Settings.h"

PlayerInt::PlayerInt(std::string k, int defaultValue) : key(std::move(k)) {
  value = engine::Settings::HasKey(key) ? engine::Settings::GetInt(key, defaultValue) : defaultValue;
}

void PlayerInt::Set(int v) {
  value = v;
  engine::Settings::SetInt(key, v);
}
