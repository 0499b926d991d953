#include "app/App.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string_view>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "app/EngineHost.h"
#include "app/FrameLog.h"
#include "console/remote/RemoteConsole.h"
#include "content/AutoplayDriver.h"
#include "content/Content.h"
#include "content/RunStats.h"
#include "engine/core/Engine.h"
#include "engine/input/InputRecording.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/DataFolderLock.h"
#include "engine/storage/Settings.h"
#include "engine/storage/SettingsStore.h"

namespace app {
namespace {

std::atomic<bool> g_interrupted{false};

void OnSignal(int) { g_interrupted = true; }

int Fail(const std::string& message) {
  std::fprintf(stderr, "tidebreak: %s\n", message.c_str());
  return 1;
}

// A replay runs as recorded: its seed, its frame times and its input (which holds what the autoplay
// driver typed), until its last frame or until --seconds or --levels stop it first. The command
// line refuses the flags the recording fixes.
Options ForReplay(const Options& given, const engine::InputRecording& recording) {
  Options o = given;
  o.seed = recording.seed;
  return o;
}

// The screenshot is written after the whole run: a folder it cannot go into is found out now.
bool CheckScreenshotFolder(const std::string& file, std::string* error) {
  std::filesystem::path folder = std::filesystem::path(file).parent_path();
  if (folder.empty()) folder = ".";
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) {
    *error = "cannot write the screenshot " + file + ": the folder " + folder.string() + " does not exist";
    return false;
  }
  if (::access(folder.c_str(), W_OK | X_OK) != 0) {
    *error = "cannot write the screenshot " + file + ": the folder " + folder.string() + " is not writable";
    return false;
  }
  return true;
}

}  // namespace

int RunApp(const Options& commandLine) {
  engine::InputRecording recording;
  std::string replayError;
  if (!commandLine.replay.empty() && !engine::InputRecording::Load(commandLine.replay, recording, &replayError)) {
    return Fail("cannot replay: " + replayError);
  }
  const Options options = commandLine.replay.empty() ? commandLine : ForReplay(commandLine, recording);
  const std::string dataDir = options.dataDir.empty() ? engine::DefaultDataFolder() : options.dataDir;
  if (dataDir.empty()) return Fail("no data folder: set HOME or XDG_DATA_HOME, or pass --data-dir");
  std::string error;
  if (!engine::EnsureDataFolder(dataDir, &error)) return Fail(error);
  // Taken before the store is opened, so that a second game touches nothing of the first one's.
  std::unique_ptr<engine::DataFolderLock> lock;
  if (!options.printSettings && !(lock = engine::DataFolderLock::Take(dataDir, &error))) return Fail(error);
  std::unique_ptr<engine::SettingsStore> store = engine::SettingsStore::Open(dataDir + "/settings.db", &error);
  if (!store) return Fail(error);
  engine::Settings::Use(store.get());
  engine::Application::SetPersistentDataPath(dataDir);

  if (options.printSettings) {
    nlohmann::ordered_json all = nlohmann::ordered_json::object();
    for (const engine::SettingsEntry& e : store->Entries()) {
      if (e.isInt) {
        all[e.key] = e.intValue;
      } else {
        all[e.key] = e.text;
      }
    }
    std::printf("%s\n", all.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
    engine::Settings::Use(nullptr);
    return 0;
  }

  if (!options.screenshot.empty() && options.headless) return Fail("--screenshot needs rendering; drop --headless");
  if (!options.screenshot.empty() && !CheckScreenshotFolder(options.screenshot, &error)) return Fail(error);
  engine::Application::SetPlatform(options.headless ? engine::RuntimePlatform::Headless
                                                    : engine::RuntimePlatform::LinuxDesktop);

  const uint64_t seed =
      options.seed.value_or(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  engine::Random::InitState(seed);
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);

  const content::RunStats& stats = content::RunStats::Get();
  const auto wallStart = std::chrono::steady_clock::now();
  FrameLog frameLog(options.summary);
  if (!options.frameLog.empty() && !frameLog.Open(options.frameLog, &error)) return Fail(error);
  int64_t frames = 0;
  double simSeconds = 0;
  int exitCode = 0;
  {
    engine::Runtime runtime;
    std::unique_ptr<EngineHost> host = EngineHost::Create(runtime, options, &error);
    if (!host) return Fail("cannot start the platform: " + error);
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (host->IsOffscreen() && !(driver && std::string_view(driver) == "offscreen")) {
      std::fprintf(stderr,
                   "tidebreak: no display found; rendering offscreen (use --headless for the simulation alone)\n");
    }
    // A real window runs on the wall clock; offscreen and headless runs step a fixed time.
    const bool realTime = host->IsWindowed() && !options.fixedDt;
    engine::InputRecorder recorder(seed, options.commandLine);
    if (!options.record.empty() && !recorder.OpenFile(options.record, &error)) return Fail(error);
    std::unique_ptr<engine::InputReplayer> replayer;
    if (!options.replay.empty()) replayer = std::make_unique<engine::InputReplayer>(std::move(recording));
    // Always attached, so the console's System Info toggle can start it; serving only when asked.
    RemoteConsole remote(runtime);
    remote.SetRequested(options.remoteConsole.value_or(RemoteConsole::kDefaultPort), options.remoteConsoleBind);
    if (options.remoteConsole && !remote.Start(*options.remoteConsole, options.remoteConsoleBind, &error)) {
      return Fail("cannot start the remote console: " + error);
    }
    content::RegisterScenes();
    engine::SceneManager::LoadSceneNow(0);
    // The driver's taps and drags go through the event queue like a player's, so a recording of
    // an autoplayed run replays without it.
    std::unique_ptr<content::AutoplayDriver> autoplay;
    if (options.autoplay && !replayer) autoplay = std::make_unique<content::AutoplayDriver>(options.autoplayStyle, seed);

    const double fixedDt = options.fixedDt.value_or(1.0 / 60.0);
    // Fixed steps stop after exactly round(S / dt) frames and count time as frames x dt: summing
    // the steps would drift by their rounding and run a frame too many on long runs.
    const bool fixedSteps = !realTime && !replayer;
    const int64_t frameTarget =
        options.seconds && fixedSteps ? std::max<int64_t>(1, std::llround(*options.seconds / fixedDt)) : 0;
    auto last = std::chrono::steady_clock::now();
    while (!engine::Application::IsQuitRequested() && !g_interrupted) {
      const auto frameStart = std::chrono::steady_clock::now();
      double dt = fixedDt;
      if (realTime) {
        const auto now = std::chrono::steady_clock::now();
        dt = std::min(0.1, std::chrono::duration<double>(now - last).count());
        last = now;
      }
      if (replayer) {
        if (replayer->IsDone(frames)) break;
        dt = replayer->FrameTime(frames);
        replayer->PushFrame(frames);
      }
      if (autoplay) autoplay->BeforeFrame(static_cast<float>(dt));
      recorder.BeginFrame(frames, dt);
      runtime.Step(static_cast<float>(dt));
      simSeconds = fixedSteps ? static_cast<double>(frames + 1) * fixedDt : simSeconds + dt;
      frameLog.Add(frames, std::chrono::duration<double>(std::chrono::steady_clock::now() - frameStart).count(),
                   simSeconds);
      ++frames;
      if (frameTarget ? frames >= frameTarget : options.seconds && simSeconds + 1e-9 >= *options.seconds) break;
      if (options.levels && stats.levels >= *options.levels) break;
    }
    if (!options.screenshot.empty() && !host->SaveScreenshot(options.screenshot, &error)) {
      std::fprintf(stderr, "tidebreak: cannot write the screenshot %s: %s\n", options.screenshot.c_str(),
                   error.c_str());
      exitCode = 1;
    }
    recorder.Finish(frames);
    engine::Application::NotifyQuit();
    engine::Settings::Save();
    // The store kept what the file refused and retried it to the last: what is still unwritten is
    // lost with this process, and the run did not do what it should.
    if (store->HasUnsavedWrites()) {
      std::fprintf(stderr, "tidebreak: progress could not be saved to %s; what this run earned since is lost\n",
                   store->Path().c_str());
      exitCode = 1;
    }
  }
  const double wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  if (!frameLog.Close(&error)) {
    std::fprintf(stderr, "tidebreak: %s\n", error.c_str());
    exitCode = 1;
  }

  if (options.summary) {
    const auto rounded = [](double v) { return std::round(v * 1e6) / 1e6; };
    nlohmann::ordered_json summary = {{"levels", stats.levels},
                                      {"coins", stats.coins},
                                      {"money", engine::Settings::GetInt("MoneyAmount", 0)},
                                      {"distance", rounded(stats.distance)},
                                      {"maxCombo", stats.maxCombo},
                                      {"rushes", stats.rushes},
                                      {"rushSeconds", rounded(stats.rushSeconds)},
                                      {"obstacleHits", stats.obstacleHits},
                                      {"obstacleSeconds", rounded(stats.obstacleSeconds)},
                                      {"frames", frames},
                                      {"simSeconds", rounded(simSeconds)},
                                      {"wallSeconds", rounded(wallSeconds)}};
    // The frame rates of every frame of the run, from the wall-clock times the frame log writes.
    const FrameRates fps = frameLog.Rates();
    const auto tenths = [](double v) { return std::round(v * 10) / 10; };
    summary["fpsAvg"] = tenths(fps.average);
    summary["fps1Low"] = tenths(fps.onePercentLow);
    summary["fps01Low"] = tenths(fps.zero1PercentLow);
    std::printf("%s\n", summary.dump().c_str());
  }
  engine::Settings::Use(nullptr);
  return exitCode;
}

}  // namespace app
