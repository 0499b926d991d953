// Arbitrary bytes as the settings file, or, after a first byte 'W', a sound settings file with the
// remaining bytes as its write-ahead log. The store must open (moving a damaged file aside) or refuse
// with a message, and then read and write without fault.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "engine/storage/SettingsStore.h"

namespace {
// A small sound settings file, made once.
const std::vector<uint8_t>& SoundFile() {
  static const std::vector<uint8_t> bytes = [] {
    const auto path = fuzz::Scratch() / "template.db";
    {
      std::string error;
      auto store = engine::SettingsStore::Open(path.string(), &error);
      store->SetInt("MoneyAmount", 120);
      store->SetString("DB_System.Int32_List", "{\"Size\":2}");
    }
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }();
  return bytes;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t>& sound = SoundFile();
  fuzz::ClearScratch();
  const auto path = fuzz::Scratch() / "settings.db";
  if (size > 0 && data[0] == 'W') {
    fuzz::WriteFile(path, sound.data(), sound.size());
    fuzz::WriteFile(path.string() + "-wal", data + 1, size - 1);
  } else {
    fuzz::WriteFile(path, data, size);
  }
  std::string error;
  std::unique_ptr<engine::SettingsStore> store = engine::SettingsStore::Open(path.string(), &error);
  if (!store) {
    if (error.empty()) __builtin_trap();  // a refusal always says why
    return 0;
  }
  for (const engine::SettingsEntry& e : store->Entries()) {
    store->GetInt(e.key, 0);
    store->GetString(e.key, "");
  }
  store->GetInt("MoneyAmount", 0);
  store->SetInt("MoneyAmount", 7);
  if (store->GetInt("MoneyAmount", 0) != 7) __builtin_trap();  // an opened store takes writes
  store->Flush();
  return 0;
}
