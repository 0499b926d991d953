// The saver's table text, as a damaged or hand-edited settings entry would hold it. Input: one
// byte picks the value type, one byte the length of a value, that many value bytes, then the text.
// The saver either keeps the text under "<key>.corrupt" and starts empty, or loads a table that
// it writes back so that the next launch reads the same table; a new value of any bits stored
// under a registered key survives a save and a relaunch as well.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "FuzzCheck.h"
#include "data/DataBankSaver.h"
#include "data/DataProvider.h"
#include "engine/core/Log.h"
#include "engine/storage/Settings.h"
#include "engine/storage/SettingsStore.h"

namespace {

const std::string kKey = "fuzz.registered";

template <class T>
T ValueFrom(const uint8_t* bytes, size_t size) {
  if constexpr (std::is_same_v<T, std::string>) {
    return std::string(reinterpret_cast<const char*>(bytes), size);
  } else if constexpr (std::is_same_v<T, bool>) {
    return size > 0 && (bytes[0] & 1) != 0;
  } else {
    T value{};
    std::memcpy(&value, bytes, std::min(size, sizeof value));
    return value;
  }
}

bool ValidUtf8(const std::string& text) {
  try {
    (void)nlohmann::json(text).dump();
    return true;
  } catch (const nlohmann::json::type_error&) {
    return false;
  }
}

// A value unlike `v`, so that setting `v` after it is a change the saver hears of.
template <class T>
T Other(const T& v) {
  if constexpr (std::is_same_v<T, std::string>) {
    return v + "~";
  } else if constexpr (std::is_same_v<T, bool>) {
    return !v;
  } else {
    return v == T{} ? T{1} : T{};
  }
}

// Equal, with NaN equal to NaN: the property is "the same value comes back".
template <class T>
bool Same(const T& a, const T& b) {
  if constexpr (std::is_floating_point_v<T>) {
    if (std::isnan(a) && std::isnan(b)) return true;
  }
  return a == b;
}

template <class T>
bool SameTable(const std::map<std::string, T>& a, const std::map<std::string, T>& b) {
  if (a.size() != b.size()) return false;
  for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib) {
    if (ia->first != ib->first || !Same(ia->second, ib->second)) return false;
  }
  return true;
}

// A later launch: the saver forgets what it holds and loads the saved entry again.
template <class T>
void Relaunch() {
  DataBankSaver<T>::Forget();
  DataBankSaver<T>::RegisterKeyForPersistence(kKey);
}

// Leaves nothing behind for the next input: libFuzzer runs a leak check after every input that
// allocated more than it freed, which would cost more than the input itself.
template <class T>
void End() {
  DataProvider<T>::SetValue(kKey, T{});
  DataBankSaver<T>::Forget();
  engine::Settings::Use(nullptr);
}

template <class T>
void Run(const uint8_t* value, size_t valueSize, const std::string& text) {
  using Saver = DataBankSaver<T>;
  const std::string& saveKey = Saver::DataBankSaveKey();
  // A store of its own per input: whatever it allocated is gone when the input is done, so
  // libFuzzer's leak check sees only what the saver keeps.
  const std::unique_ptr<engine::SettingsStore> store = engine::SettingsStore::OpenInMemory();
  engine::Settings::Use(store.get());
  engine::Settings::SetString(saveKey, text);

  Relaunch<T>();
  if (engine::Settings::HasKey(saveKey + ".corrupt")) {
    FUZZ_CHECK(engine::Settings::GetString(saveKey + ".corrupt") == text);
    FUZZ_CHECK(Saver::KeysToPersist().empty());
  }

  // What was loaded is what the next launch loads after a save.
  const std::map<std::string, T> loaded = Saver::KeysToPersist();
  Saver::Save();
  engine::Settings::DeleteKey(saveKey + ".corrupt");
  Relaunch<T>();
  FUZZ_CHECK(!engine::Settings::HasKey(saveKey + ".corrupt"));
  FUZZ_CHECK(SameTable(loaded, Saver::KeysToPersist()));

  // A value set in play reaches the next launch too.
  const T set = ValueFrom<T>(value, valueSize);
  DataProvider<T>::SetValue(kKey, Other(set));
  DataProvider<T>::SetValue(kKey, set);
  Saver::Save();
  DataProvider<T>::SetValue(kKey, Other(set));
  Relaunch<T>();
  FUZZ_CHECK(!engine::Settings::HasKey(saveKey + ".corrupt"));
  T reloaded{};
  FUZZ_CHECK(DataProvider<T>::TryGetValue(kKey, reloaded));
  if constexpr (std::is_floating_point_v<T>) {
    // JSON holds no NaN or infinity: such a value is left out and the key keeps what it had.
    if (!std::isfinite(set)) {
      FUZZ_CHECK(Same(Other(set), reloaded));
      End<T>();
      return;
    }
  }
  if constexpr (std::is_same_v<T, std::string>) {
    // Text that is not UTF-8 comes back with its bad bytes replaced; it must not stop the save.
    if (!ValidUtf8(set)) {
      FUZZ_CHECK(ValidUtf8(reloaded));
      End<T>();
      return;
    }
  }
  FUZZ_CHECK(Same(set, reloaded));
  End<T>();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Quiet unless asked: a log line per input would cost more than the input.
  engine::Log::SetEcho(std::getenv("FUZZ_VERBOSE") != nullptr);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const size_t valueSize = std::min<size_t>(data[1] % 16, size - 2);
  const uint8_t* value = data + 2;
  const std::string text(reinterpret_cast<const char*>(value + valueSize), size - 2 - valueSize);
  switch (data[0] % 5) {
    case 0:
      Run<int>(value, valueSize, text);
      break;
    case 1:
      Run<float>(value, valueSize, text);
      break;
    case 2:
      Run<double>(value, valueSize, text);
      break;
    case 3:
      Run<bool>(value, valueSize, text);
      break;
    default:
      Run<std::string>(value, valueSize, text);
      break;
  }
  return 0;
}
