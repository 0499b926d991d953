// What the remote console costs the game's frame: the game played by the autoplay driver in this
// process, in rounds of three phases of the same length: the server off, on with nobody connected,
// and on with two pages connected (each streamed to ten times a second).
//
// A frame of the game varies far more with what the level is doing than with the console, so the
// phases' frame times alone are noise. Two stopwatch systems bracket the console's own stages
// (ordered just before and after it), so the console's main-thread time per frame is measured
// exactly; set against the frame with the server off, it gives the idle cost and the frame-rate
// drop with two pages (`*_pct`). The phases' whole frame times are reported too (`*_frame_ms`):
// they include what the server's threads take from the machine.
//
//   build/release/bench/remote/bench_remote --benchmark_filter=Headless
//   SDL_VIDEODRIVER=offscreen build/release/bench/remote/bench_remote --benchmark_filter=Offscreen
//   build/release/bench/remote/bench_remote --benchmark_filter=Stop
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "PageClient.h"
#include "app/EngineHost.h"
#include "console/remote/RemoteConsole.h"
#include "content/AutoplayDriver.h"
#include "content/Content.h"
#include "engine/core/Engine.h"
#include "engine/storage/Settings.h"
#include "engine/storage/SettingsStore.h"

namespace {

constexpr float kFrame = 1.0f / 60;

using Clock = std::chrono::steady_clock;

// Time between a Start stopwatch's stage and its End stopwatch's same stage, summed.
struct Bracket {
  Clock::time_point start;
  double seconds = 0;
};
class StopwatchStart : public engine::System {
 public:
  explicit StopwatchStart(Bracket& b) : b_(b) {}
  void PollEvents() override { b_.start = Clock::now(); }
  void EndOfFrame() override { b_.start = Clock::now(); }

 private:
  Bracket& b_;
};
class StopwatchEnd : public engine::System {
 public:
  explicit StopwatchEnd(Bracket& b) : b_(b) {}
  void PollEvents() override { b_.seconds += std::chrono::duration<double>(Clock::now() - b_.start).count(); }
  void EndOfFrame() override { b_.seconds += std::chrono::duration<double>(Clock::now() - b_.start).count(); }

 private:
  Bracket& b_;
};

void RemoteCost(benchmark::State& state, bool headless) {
  char pattern[] = "/tmp/tidebreak-bench-remote-XXXXXX";
  const std::string dir = mkdtemp(pattern) ? pattern : "/tmp/tidebreak-bench-remote";
  std::string error;
  std::unique_ptr<engine::SettingsStore> store = engine::SettingsStore::Open(dir + "/settings.db", &error);
  engine::Settings::Use(store.get());
  engine::Application::SetPersistentDataPath(dir);
  engine::Application::SetPlatform(headless ? engine::RuntimePlatform::Headless : engine::RuntimePlatform::LinuxDesktop);
  engine::Random::InitState(7);
  engine::Log::SetEcho(false);
  {
    engine::Runtime runtime;
    app::Options options;
    options.headless = headless;
    std::unique_ptr<app::EngineHost> host = app::EngineHost::Create(runtime, options, &error);
    if (!host || (!headless && !host->HasGraphics())) {
      state.SkipWithError(host ? "no offscreen GL context (set SDL_VIDEODRIVER=offscreen)" : error.c_str());
      return;
    }
    RemoteConsole remote(runtime);  // a system of order 1000
    Bracket console;
    StopwatchStart before(console);
    StopwatchEnd afterwards(console);
    runtime.AddSystem(&before, 999);
    runtime.AddSystem(&afterwards, 1001);
    content::RegisterScenes();
    engine::SceneManager::LoadSceneNow(0);
    content::AutoplayDriver driver;
    const auto frame = [&] {
      driver.BeforeFrame(kFrame);
      runtime.Step(kFrame);
    };
    for (int i = 0; i < 150; ++i) frame();  // into the level

    const int frames = static_cast<int>(state.range(0));
    double off = 0, idle = 0, streaming = 0;              // whole frames
    double consoleIdle = 0, consoleStreaming = 0;         // the console's own stages
    const auto timed = [&](double& total, double* own) {
      const double ownBefore = console.seconds;
      const auto start = Clock::now();
      for (int i = 0; i < frames; ++i) frame();
      total += std::chrono::duration<double>(Clock::now() - start).count();
      if (own) *own += console.seconds - ownBefore;
    };
    for (auto _ : state) {
      timed(off, nullptr);
      if (!remote.Start(0, "127.0.0.1", &error)) {
        state.SkipWithError(error.c_str());
        return;
      }
      // The server's threads start; what they cost once is not what an idle server costs a frame.
      for (int i = 0; i < 30; ++i) frame();
      timed(idle, &consoleIdle);
      {
        PageClient first(remote.Port(), remote.Token()), second(remote.Port(), remote.Token());
        // Welcomed before the timing starts: the welcome is a page opening, not a page streaming.
        while (remote.PageCount() < 2) frame();
        for (int i = 0; i < 30; ++i) frame();
        timed(streaming, &consoleStreaming);
      }
      remote.Stop();
    }
    const double n = static_cast<double>(state.iterations()) * frames;
    state.counters["off_frame_ms"] = off / n * 1e3;
    state.counters["idle_frame_ms"] = idle / n * 1e3;
    state.counters["two_pages_frame_ms"] = streaming / n * 1e3;
    state.counters["idle_console_us"] = consoleIdle / n * 1e6;
    state.counters["two_pages_console_us"] = consoleStreaming / n * 1e6;
    // The frame grows by the console's time: the cost in percent of a frame with the server off,
    // and the frame rate's drop, 1 - off / (off + console).
    state.counters["idle_cost_pct"] = consoleIdle / off * 100;
    state.counters["two_pages_fps_drop_pct"] = (1 - off / (off + consoleStreaming)) * 100;
    runtime.RemoveSystem(&before);
    runtime.RemoveSystem(&afterwards);
  }
  engine::Log::SetEcho(true);
  engine::Settings::Use(nullptr);
  store.reset();
  std::filesystem::remove_all(dir);
}

// The frames in which a developer switches the server off and on again (the System Info toggle):
// the main thread's time in Stop(), with a page connected, and in the StartSoon that follows at
// once (the start itself comes on a later frame, once the port is free). Nothing else runs meanwhile.
void BM_RemoteConsoleStop(benchmark::State& state) {
  engine::Log::SetEcho(false);
  engine::Runtime runtime;
  RemoteConsole remote(runtime);
  std::string error;
  int port = 0;
  double stopSeconds = 0, startSeconds = 0, worstStop = 0;
  for (auto _ : state) {
    // Switched on again as the System Info toggle does it: no wait for the last stop's end.
    remote.SetRequested(port, "127.0.0.1");
    const auto beginStart = Clock::now();
    if (!remote.StartSoon(&error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    startSeconds += std::chrono::duration<double>(Clock::now() - beginStart).count();
    while (!remote.IsRunning()) runtime.Step(kFrame);
    port = remote.Port();
    PageClient page(remote.Port(), remote.Token());
    while (remote.PageCount() < 1) runtime.Step(kFrame);
    const auto beginStop = Clock::now();
    remote.Stop();
    const double stop = std::chrono::duration<double>(Clock::now() - beginStop).count();
    stopSeconds += stop;
    worstStop = std::max(worstStop, stop);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["stop_ms"] = stopSeconds / n * 1e3;
  state.counters["worst_stop_ms"] = worstStop * 1e3;
  state.counters["restart_ms"] = startSeconds / n * 1e3;
  engine::Log::SetEcho(true);
}
BENCHMARK(BM_RemoteConsoleStop)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RemoteConsoleHeadless(benchmark::State& state) { RemoteCost(state, true); }
void BM_RemoteConsoleOffscreen(benchmark::State& state) { RemoteCost(state, false); }
// Rounds of three 600-frame phases: 10 s of frames per phase at 60 fps.
BENCHMARK(BM_RemoteConsoleHeadless)->Arg(1200)->Iterations(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RemoteConsoleOffscreen)->Arg(300)->Iterations(6)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
