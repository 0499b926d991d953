// The whole game, played by the autoplay driver in this process: simulated frames per wall second
// headless, rendered frames per second offscreen at 540x960, the time to the first frame, and the
// memory over twenty levels played back to back with a reload after each.
//
// Run one benchmark per process for clean figures, e.g.
//   build/release/bench/game/bench_game --benchmark_filter=Headless
//   SDL_VIDEODRIVER=offscreen build/release/bench/game/bench_game --benchmark_filter=Offscreen
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <malloc.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "AllocCounter.h"
#include "app/EngineHost.h"
#include "content/AutoplayDriver.h"
#include "content/Content.h"
#include "content/RunStats.h"
#include "content/SceneRefs.h"
#include "data/DataBankSaver.h"
#include "engine/core/Engine.h"
#include "engine/fracture/FractureBase.h"
#include "engine/fracture/FracturePiece.h"
#include "engine/physics/PhysicsAllocator.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Platform.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/storage/Settings.h"
#include "engine/storage/SettingsStore.h"

// Under callgrind the played frames of a HeadlessLevel case get a profile of their own (the waiting
// screen, the level start and the end screen stay out of it); elsewhere these do nothing.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define TIDEBREAK_PROFILE_START() CALLGRIND_ZERO_STATS
#define TIDEBREAK_PROFILE_DUMP(name) CALLGRIND_DUMP_STATS_AT(name)
#else
#define TIDEBREAK_PROFILE_START()
#define TIDEBREAK_PROFILE_DUMP(name)
#endif

namespace {

constexpr float kFrame = 1.0f / 60;

// Kibibytes of a /proc/self/status line ("VmRSS:", "VmHWM:").
double StatusMiB(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field, 0) == 0) return std::strtod(line.c_str() + std::strlen(field), nullptr) / 1024.0;
  }
  return 0;
}

// A saved game: the level it is at (1 = the first) and the upgrade steps bought.
struct Save {
  int level = 1;
  int money = 0;
  int sizeSteps = 0, speedSteps = 0, coinSteps = 0;
};

// What scripts/balance-probe reaches on the content of main at 0913886: the steps owned after
// levels 29 and 59, and no money left to spend.
constexpr Save kSaveAtLevel1{};
constexpr Save kSaveAtLevel30{30, 0, 12, 11, 7};
constexpr Save kSaveAtLevel60{60, 0, 29, 22, 13};

// CPU time of the calling thread and of the whole process, microseconds.
double CpuUs(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) * 1e-3;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}

// One game in this process: a fresh data folder, the engine modules, the game scene and the driver.
class Game {
 public:
  explicit Game(bool headless, const Save& save = kSaveAtLevel1, int width = 540, int height = 960) {
    char pattern[] = "/tmp/tidebreak-bench-XXXXXX";
    dir_ = mkdtemp(pattern) ? pattern : "/tmp/tidebreak-bench";
    std::string error;
    store_ = engine::SettingsStore::Open(dir_ + "/settings.db", &error);
    engine::Settings::Use(store_.get());
    if (save.level > 1 || save.money > 0) {
      engine::Settings::SetInt("FirstEverSet", 1);
      engine::Settings::SetInt("CurrentLevel", save.level - 1);
      engine::Settings::SetInt("MoneyAmount", save.money);
      engine::Settings::SetString("DB_System.Int32_List", "{\"CoinStep\":" + std::to_string(save.coinSteps) +
                                                              ",\"SizeStep\":" + std::to_string(save.sizeSteps) +
                                                              ",\"SpeedStep\":" + std::to_string(save.speedSteps) +
                                                              "}");
    }
    DataBankSaver<int>::Forget();  // read the saved steps anew, as a launch does
    engine::Application::SetPersistentDataPath(dir_);
    engine::Application::SetPlatform(headless ? engine::RuntimePlatform::Headless
                                              : engine::RuntimePlatform::LinuxDesktop);
    engine::Random::InitState(7);
    app::Options options;
    options.headless = headless;
    options.width = width;
    options.height = height;
    host_ = app::EngineHost::Create(runtime_, options, &error);
    if (!host_) {
      error_ = error;
      return;
    }
    static bool registered = false;  // the console and overlay install themselves once per process
    if (!registered) content::RegisterScenes();
    registered = true;
    engine::SceneManager::LoadSceneNow(0);
  }
  ~Game() {
    host_.reset();
    engine::Settings::Use(nullptr);
    store_.reset();
    std::filesystem::remove_all(dir_);
  }

  const std::string& Error() const { return error_; }
  content::AutoplayDriver& Driver() { return driver_; }
  bool HasGraphics() const { return host_ && host_->HasGraphics(); }
  void Frame() {
    driver_.BeforeFrame(kFrame);
    runtime_.Step(kFrame);
  }

 private:
  std::string dir_, error_;
  std::unique_ptr<engine::SettingsStore> store_;
  engine::Runtime runtime_;
  std::unique_ptr<app::EngineHost> host_;
  content::AutoplayDriver driver_;
};

// Simulated frames per wall second, headless, across levels, end screens and reloads.
void BM_HeadlessAutoplay(benchmark::State& state) {
  Game game(true);
  if (!game.Error().empty()) {
    state.SkipWithError(game.Error().c_str());
    return;
  }
  const int levelsBefore = content::RunStats::Get().levels;
  for (auto _ : state) game.Frame();
  state.SetItemsProcessed(state.iterations());
  state.counters["sim_frames_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["levels"] = content::RunStats::Get().levels - levelsBefore;
}
// One fresh game, 20,000 frames (about fourteen levels with their reloads): the keyed store is
// process-wide, so a second run would start with the first one's upgrades.
BENCHMARK(BM_HeadlessAutoplay)->Unit(benchmark::kMicrosecond)->Iterations(20000);

// One level played headless from a save at that level, from the tap that starts it to the wave's
// end: the wall time of each frame (median and mean, microseconds) and the frames per second.
void BM_HeadlessLevel(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  const Save& save = level >= 60 ? kSaveAtLevel60 : level >= 30 ? kSaveAtLevel30 : kSaveAtLevel1;
  std::vector<double> frameUs, mainCpuUs;
  frameUs.reserve(60 * 60 * 15);
  mainCpuUs.reserve(60 * 60 * 15);
  for (auto _ : state) {
    const uint64_t allocationsAtLoad = bench::AllocationCount();
    Game game(true, save);
    if (!game.Error().empty()) {
      state.SkipWithError(game.Error().c_str());
      return;
    }
    const content::RunStats& stats = content::RunStats::Get();
    const int levelsBefore = stats.levels;
    const auto playing = [] {
      const engine::Button* start = content::SceneRefs::Current().startButton.Get();
      return !(start && start->gameObject().activeInHierarchy());
    };
    for (int i = 0; i < 600 && !playing(); ++i) game.Frame();  // the waiting screen until the tap
    // What the scene load, the level's build and the waiting screen took: where the work that would
    // otherwise fall in play is done.
    state.counters["allocs_before_play"] = static_cast<double>(bench::AllocationCount() - allocationsAtLoad);
    frameUs.clear();
    double total = 0, pieces = 0, colliders = 0, contactPairs = 0;
    size_t mostPieces = 0;
    // Allocations of every played frame, from the first after the tap to the level's end: on every
    // thread (the fracture worker's cuts too), on the main thread alone, the main thread's in the
    // frames in which nothing broke, those after the first second (the level's start behind), and
    // how many frames allocated at all.
    int breaks = 0;
    const int listener = engine::FractureBase::OnObjectBroken.AddListener([&](engine::GameObject&) { ++breaks; });
    uint64_t allocations = 0, mainAllocations = 0, quietAllocations = 0, quietFrames = 0, laterAllocations = 0;
    uint64_t allocatingFrames = 0;
    constexpr size_t kFirstSecond = 60;
    // The main thread's own CPU time per frame beside the wall time: where the two part, the frame
    // waited (for a cut, for the machine); the process's CPU less the main thread's is what the
    // other threads (the cut worker) spent beside it.
    mainCpuUs.clear();
    const double processCpuBefore = CpuUs(CLOCK_PROCESS_CPUTIME_ID);
    const double mainCpuBefore = CpuUs(CLOCK_THREAD_CPUTIME_ID);
    TIDEBREAK_PROFILE_START();
    while (stats.levels == levelsBefore && frameUs.size() < 60 * 60 * 15) {
      const int breaksBefore = breaks;
      const uint64_t allocationsBefore = bench::AllocationCount();
      const uint64_t ownBefore = bench::ThreadAllocationCount();
      const double cpuStart = CpuUs(CLOCK_THREAD_CPUTIME_ID);
      const auto start = std::chrono::steady_clock::now();
      game.Frame();
      const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
      mainCpuUs.push_back(CpuUs(CLOCK_THREAD_CPUTIME_ID) - cpuStart);
      const uint64_t allocated = bench::AllocationCount() - allocationsBefore;
      const uint64_t own = bench::ThreadAllocationCount() - ownBefore;
      allocations += allocated;
      mainAllocations += own;
      if (allocated > 0) ++allocatingFrames;
      if (frameUs.size() >= kFirstSecond) laterAllocations += allocated;
      if (breaks == breaksBefore) {
        quietAllocations += own;
        ++quietFrames;
      }
      frameUs.push_back(us);
      total += us;
      const size_t flying = engine::FracturePiece::ActivePieces().size();
      pieces += static_cast<double>(flying);
      mostPieces = std::max(mostPieces, flying);
      // What every physics step walks (the colliders) and what it reports (the touching pairs).
      if (const engine::PhysicsWorld* world = engine::PhysicsWorld::Current()) {
        colliders += static_cast<double>(world->ColliderCount());
        contactPairs += static_cast<double>(world->ContactPairCount());
      }
    }
    TIDEBREAK_PROFILE_DUMP("played frames");
    const double mainCpu = CpuUs(CLOCK_THREAD_CPUTIME_ID) - mainCpuBefore;
    const double otherCpu = CpuUs(CLOCK_PROCESS_CPUTIME_ID) - processCpuBefore - mainCpu;
    state.counters["other_threads_cpu_us_per_frame"] =
        otherCpu / static_cast<double>(std::max<size_t>(frameUs.size(), 1));
    state.counters["pieces_mean"] = pieces / static_cast<double>(std::max<size_t>(frameUs.size(), 1));
    state.counters["pieces_most"] = static_cast<double>(mostPieces);
    state.counters["colliders_mean"] = colliders / static_cast<double>(std::max<size_t>(frameUs.size(), 1));
    state.counters["contact_pairs_mean"] = contactPairs / static_cast<double>(std::max<size_t>(frameUs.size(), 1));
    engine::FractureBase::OnObjectBroken.RemoveListener(listener);
    state.counters["breaks"] = breaks;
    const double played = static_cast<double>(std::max<size_t>(frameUs.size(), 1));
    state.counters["allocs_in_play"] = static_cast<double>(allocations);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / played;
    state.counters["main_thread_allocs_per_frame"] = static_cast<double>(mainAllocations) / played;
    state.counters["allocs_per_frame_after_first_second"] =
        static_cast<double>(laterAllocations) /
        static_cast<double>(std::max<size_t>(frameUs.size(), kFirstSecond + 1) - kFirstSecond);
    state.counters["frames_allocating_share"] = static_cast<double>(allocatingFrames) / played;
    state.counters["main_thread_allocs_per_frame_without_break"] =
        static_cast<double>(quietAllocations) / static_cast<double>(std::max<uint64_t>(quietFrames, 1));
    state.SetIterationTime(total * 1e-6);
    if (stats.levels == levelsBefore) {
      state.SkipWithError("the level did not end");
      return;
    }
  }
  if (frameUs.empty()) return;
  const double mean = [&] {
    double sum = 0;
    for (double us : frameUs) sum += us;
    return sum / static_cast<double>(frameUs.size());
  }();
  state.counters["frames"] = static_cast<double>(frameUs.size());
  state.counters["median_frame_us"] = Median(frameUs);
  state.counters["median_main_cpu_us"] = Median(mainCpuUs);
  state.counters["mean_frame_us"] = mean;
  state.counters["frames_per_s"] = 1e6 / mean;
}
// The level numbers pick the saves above. One level per process: the keyed store is process-wide.
BENCHMARK(BM_HeadlessLevel)->Arg(1)->Arg(30)->Arg(60)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

// Frames per second of the frame at the given quantile of frame times (0.5 the median, 0.99 the
// 1 % low).
double FpsAt(std::vector<double> frameSeconds, double quantile) {
  if (frameSeconds.empty()) return 0;
  const auto at =
      frameSeconds.begin() + static_cast<std::ptrdiff_t>(quantile * static_cast<double>(frameSeconds.size() - 1));
  std::nth_element(frameSeconds.begin(), at, frameSeconds.end());
  return 1.0 / *at;
}

// The cheapest frame through the game's own pipeline, in frames per second of its median frame:
// the frame begun as the game begins it (into the window or the frame target), cleared, presented
// as the game presents it and swapped. Nothing waits for the rasteriser but what the game's present
// waits for (into the window: the frame before), so both figures pace frames alike.
double PipelineLimitFps(int frames) {
  engine::RenderSystem& render = *engine::RenderSystem::Current();
  engine::GraphicsDevice& device = *render.Device();
  engine::Platform& platform = *engine::Platform::Current();
  std::vector<double> frameSeconds;
  frameSeconds.reserve(static_cast<size_t>(frames));
  for (int i = 0; i < frames; ++i) {
    const auto start = std::chrono::steady_clock::now();
    device.BeginFrame(platform.PixelWidth(), platform.PixelHeight(), render.DrawsToWindow());
    device.Clear(engine::Color::Black(), true, true);
    render.Present();
    platform.SwapBuffers();
    frameSeconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  glFinish();
  return FpsAt(frameSeconds, 0.5);
}

// Rendered frames per second offscreen (540x960 or the size given), mid-level with the HUD and a
// rush, unthrottled: the mean, the median and the 1 % low; then the pipeline's own limit in the
// same process and the game's share of it (median fps / the limit's median fps).
void BM_OffscreenAutoplay(benchmark::State& state) {
  const int width = state.range(0), height = state.range(1);
  Game game(false, kSaveAtLevel1, width, height);
  if (!game.HasGraphics()) {
    state.SkipWithError("no offscreen GL context (set SDL_VIDEODRIVER=offscreen)");
    return;
  }
  for (int i = 0; i < 150; ++i) game.Frame();  // into the level: started and breaking
  std::vector<double> frameSeconds;
  frameSeconds.reserve(static_cast<size_t>(state.max_iterations));
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    game.Frame();
    frameSeconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  double total = 0;
  for (double s : frameSeconds) total += s;
  const double fps = static_cast<double>(frameSeconds.size()) / total;
  const double median = FpsAt(frameSeconds, 0.5);
  const double limit = PipelineLimitFps(1000);
  state.SetItemsProcessed(state.iterations());
  state.counters["fps"] = fps;
  state.counters["fps_median"] = median;
  state.counters["fps_1pct_low"] = FpsAt(frameSeconds, 0.99);
  state.counters["limit_fps"] = limit;
  state.counters["share_of_limit"] = median / limit;
  state.counters["to_window"] = engine::RenderSystem::Current()->DrawsToWindow() ? 1 : 0;
}
BENCHMARK(BM_OffscreenAutoplay)
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1500)
    ->UseRealTime();

// From nothing to the first frame drawn: engine modules, the game scene, one frame.
void StartUp(benchmark::State& state, bool headless) {
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    Game game(headless);
    if (!game.Error().empty()) {
      state.SkipWithError(game.Error().c_str());
      return;
    }
    game.Frame();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
}
void BM_StartUpHeadless(benchmark::State& state) { StartUp(state, true); }
void BM_StartUpOffscreen(benchmark::State& state) { StartUp(state, false); }
BENCHMARK(BM_StartUpHeadless)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(BM_StartUpOffscreen)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// Heap bytes in use, in MiB.
double HeapInUseMiB() { return static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0); }

// Twenty levels back to back, each ended by the wave and followed by a reload: the peak resident
// memory, and the heap in use on the waiting screen after each reload. Resident memory keeps the
// high-water mark of the longest level so far (later levels run longer, as the upgrades grow the
// wave). The heap after a reload is what a leak would grow, but two things in it grow without one:
// - the physics free lists keep what the busiest level so far freed, up to their bound
//   (PhysicsAllocator::kMaxKeptBytes, reached at about the 22nd level); physics_lists_KiB says how
//   much they keep after the 20th reload, and heap_growth_besides_lists_KiB is the growth per level
//   without them;
// - tables that keep the capacity of the busiest level so far (the object store's slots and free
//   list, the physics world's collider and contact lists, Bullet's solver arrays): they grow in
//   steps as a level holds more objects than any before it, since a level keeps what it has passed.
// heap_growth_per_level_KiB is the whole growth from the 2nd to the 20th reload, nothing taken out.
void TwentyLevels(benchmark::State& state, bool buyUpgrades) {
  for (auto _ : state) {
    Game game(true);
    game.Driver().buysUpgrades = buyUpgrades;
    const content::RunStats& stats = content::RunStats::Get();
    const int first = stats.levels;
    std::vector<double> heapAfterReload, listsAfterReload, rssAfterLevel;
    int64_t frames = 0;
    int sampledFor = first;
    while (stats.levels - first < 21 && frames < 60 * 60 * 60) {
      const int before = stats.levels;
      game.Frame();
      ++frames;
      if (stats.levels != before) rssAfterLevel.push_back(StatusMiB("VmRSS:"));
      const engine::Button* start = content::SceneRefs::Current().startButton.Get();
      // The first frames of the waiting screen of a freshly reloaded scene.
      if (stats.levels != sampledFor && start && start->gameObject().activeInHierarchy()) {
        sampledFor = stats.levels;
        heapAfterReload.push_back(HeapInUseMiB());
        listsAfterReload.push_back(static_cast<double>(engine::PhysicsAllocator::FreeBytes()) / (1024.0 * 1024.0));
      }
    }
    if (heapAfterReload.size() < 20) {
      state.SkipWithError("twenty levels did not end");
      return;
    }
    const auto perLevelKiB = [](double fromMiB, double toMiB) { return (toMiB - fromMiB) * 1024.0 / 18.0; };
    state.counters["levels"] = static_cast<double>(heapAfterReload.size());
    state.counters["heap_after_2nd_MiB"] = heapAfterReload[1];
    state.counters["heap_after_20th_MiB"] = heapAfterReload[19];
    state.counters["heap_growth_per_level_KiB"] = perLevelKiB(heapAfterReload[1], heapAfterReload[19]);
    // The later half alone, once the first levels have sized the tables.
    state.counters["heap_growth_per_level_10th_to_20th_KiB"] =
        (heapAfterReload[19] - heapAfterReload[9]) * 1024.0 / 10.0;
    state.counters["physics_lists_KiB"] = listsAfterReload[19] * 1024.0;
    state.counters["heap_growth_besides_lists_KiB"] =
        perLevelKiB(heapAfterReload[1] - listsAfterReload[1], heapAfterReload[19] - listsAfterReload[19]);
    state.counters["rss_after_20th_MiB"] = rssAfterLevel[19];
    state.counters["peak_rss_MiB"] = StatusMiB("VmHWM:");
  }
}
void BM_TwentyLevelsMemory(benchmark::State& state) { TwentyLevels(state, true); }
BENCHMARK(BM_TwentyLevelsMemory)->Unit(benchmark::kSecond)->Iterations(1);

// The same twenty levels played without upgrades, so no level outgrows the ones before it: the
// tables sized by the busiest level so far stop growing after the first few, and what the heap
// still gains from reload to reload is what the game keeps per level.
void BM_TwentyAlikeLevelsMemory(benchmark::State& state) { TwentyLevels(state, false); }
BENCHMARK(BM_TwentyAlikeLevelsMemory)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
