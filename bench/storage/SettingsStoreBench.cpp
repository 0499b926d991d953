// Settings store throughput on a real file. A write counts when SetInt/SetString returns: it is
// then committed to the write-ahead log and survives a killed process (synchronous=NORMAL; the
// automatic checkpoints, with their syncs, fall inside the measured loop). Flush measures the
// explicit checkpoint that also makes the data safe from a power cut.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <sys/vfs.h>

#include "engine/storage/SettingsStore.h"

namespace {

using engine::SettingsStore;

class StoreFile {
 public:
  StoreFile() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr && base[0] != '\0' ? base : "/tmp") + "/tidebreak-bench-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) return;
    dir_ = pattern;
    std::string error;
    store_ = SettingsStore::Open(dir_ + "/settings.db", &error);
  }
  ~StoreFile() {
    store_.reset();
    std::error_code ignored;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
  }
  SettingsStore* Store() { return store_.get(); }
  // Whether the folder is on tmpfs, where syncs cost nothing and the figure would flatter.
  bool OnTmpfs() const {
    struct statfs info;
    return statfs(dir_.c_str(), &info) == 0 && info.f_type == 0x01021994;
  }

 private:
  std::string dir_;
  std::unique_ptr<SettingsStore> store_;
};

void Label(benchmark::State& state, const StoreFile& file) {
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(file.OnTmpfs() ? "tmpfs" : "disk");
}

void BM_SetIntSingleKey(benchmark::State& state) {
  StoreFile file;
  if (file.Store() == nullptr) return state.SkipWithError("cannot open the store");
  int value = 0;
  for (auto _ : state) {
    if (!file.Store()->SetInt("MoneyAmount", ++value)) return state.SkipWithError("write failed");
  }
  Label(state, file);
}
BENCHMARK(BM_SetIntSingleKey)->UseRealTime();

void BM_SetStringSingleKey(benchmark::State& state) {
  StoreFile file;
  if (file.Store() == nullptr) return state.SkipWithError("cannot open the store");
  std::string text = "{\"SizeStep\":3,\"SpeedStep\":5,\"CoinStep\":2,\"Round\":0000000}";
  int value = 0;
  for (auto _ : state) {
    text.replace(text.size() - 8, 7, std::to_string(1000000 + (++value % 9000000)));
    if (!file.Store()->SetString("DB_System.Int32_List", text)) return state.SkipWithError("write failed");
  }
  Label(state, file);
}
BENCHMARK(BM_SetStringSingleKey)->UseRealTime();

void BM_GetInt(benchmark::State& state) {
  StoreFile file;
  if (file.Store() == nullptr) return state.SkipWithError("cannot open the store");
  file.Store()->SetInt("CurrentLevel", 4);
  for (auto _ : state) benchmark::DoNotOptimize(file.Store()->GetInt("CurrentLevel"));
  Label(state, file);
}
BENCHMARK(BM_GetInt)->UseRealTime();

void BM_SetIntThenFlush(benchmark::State& state) {
  StoreFile file;
  if (file.Store() == nullptr) return state.SkipWithError("cannot open the store");
  int value = 0;
  for (auto _ : state) {
    file.Store()->SetInt("MoneyAmount", ++value);
    if (!file.Store()->Flush()) return state.SkipWithError("flush failed");
  }
  Label(state, file);
}
BENCHMARK(BM_SetIntThenFlush)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
