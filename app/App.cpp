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

#if defined(__EMSCRIPTEN__)
#include "app/Browser.h"
#endif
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

// Set from the signal handler and read by the loop condition, so an interrupt ends the run through
// the normal path: the recording is finished and the settings are saved.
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
  // A bare name such as shot.png has no parent path, so the current folder is tested.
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

// One run of the game from its first frame to its last. It lives on the heap: in the browser the
// frames run after RunApp's stack is gone.
class GameRun {
 public:
  GameRun(Options options, std::unique_ptr<engine::SettingsStore> store, uint64_t seed)
      : options_(std::move(options)),
        store_(std::move(store)),
        seed_(seed),
        frameLog_(options_.summary),
        recorder_(seed, options_.commandLine) {}

  // Everything up to the first frame; false with *error set when the run cannot start.
  bool Start(engine::InputRecording recording, std::string* error, std::string* failure) {
    if (!options_.frameLog.empty() && !frameLog_.Open(options_.frameLog, error)) return false;
    runtime_ = std::make_unique<engine::Runtime>();
    host_ = EngineHost::Create(*runtime_, options_, error);
    if (!host_) {
      *failure = "cannot start the platform: ";
      return false;
    }
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (host_->IsOffscreen() && !(driver && std::string_view(driver) == "offscreen")) {
      std::fprintf(stderr,
                   "tidebreak: no display found; rendering offscreen (use --headless for the simulation alone)\n");
    }
    // A real window runs on the wall clock; offscreen and headless runs step a fixed time.
    realTime_ = host_->IsWindowed() && !options_.fixedDt;
    if (!options_.record.empty() && !recorder_.OpenFile(options_.record, error)) return false;
    if (!options_.replay.empty()) replayer_ = std::make_unique<engine::InputReplayer>(std::move(recording));
    // Always attached, so the console's System Info toggle can start it; serving only when asked.
    remote_ = std::make_unique<RemoteConsole>(*runtime_);
    remote_->SetRequested(options_.remoteConsole.value_or(RemoteConsole::kDefaultPort), options_.remoteConsoleBind);
    if (options_.remoteConsole && !remote_->Start(*options_.remoteConsole, options_.remoteConsoleBind, error)) {
      *failure = "cannot start the remote console: ";
      return false;
    }
    content::RegisterScenes();
    engine::SceneManager::LoadSceneNow(0);
    // The driver's taps and drags go through the event queue like a player's, so a recording of
    // an autoplayed run replays without it.
    if (options_.autoplay && !replayer_) {
      autoplay_ = std::make_unique<content::AutoplayDriver>(options_.autoplayStyle, seed_);
    }

    fixedDt_ = options_.fixedDt.value_or(1.0 / 60.0);
    // Fixed steps stop after exactly round(S / dt) frames and count time as frames x dt: summing
    // the steps would drift by their rounding and run a frame too many on long runs.
    fixedSteps_ = !realTime_ && !replayer_;
    frameTarget_ =
        options_.seconds && fixedSteps_ ? std::max<int64_t>(1, std::llround(*options_.seconds / fixedDt_)) : 0;
    last_ = std::chrono::steady_clock::now();
    return true;
  }

  // One frame; false once the run is over.
  bool Frame() {
    const auto frameStart = std::chrono::steady_clock::now();
    double dt = fixedDt_;
    if (realTime_) {
      const auto now = std::chrono::steady_clock::now();
      dt = std::min(0.1, std::chrono::duration<double>(now - last_).count());
      last_ = now;
    }
    if (replayer_) {
      if (replayer_->IsDone(frames_)) return false;
      dt = replayer_->FrameTime(frames_);
      replayer_->PushFrame(frames_);
    }
    if (autoplay_) autoplay_->BeforeFrame(static_cast<float>(dt));
    recorder_.BeginFrame(frames_, dt);
    runtime_->Step(static_cast<float>(dt));
    simSeconds_ = fixedSteps_ ? static_cast<double>(frames_ + 1) * fixedDt_ : simSeconds_ + dt;
    frameLog_.Add(frames_, std::chrono::duration<double>(std::chrono::steady_clock::now() - frameStart).count(),
                  simSeconds_);
    ++frames_;
    if (frameTarget_ ? frames_ >= frameTarget_ : options_.seconds && simSeconds_ + 1e-9 >= *options_.seconds) {
      return false;
    }
    return !(options_.levels && content::RunStats::Get().levels >= *options_.levels);
  }

  // After the last frame: the screenshot, the recording's end, the save, the engine torn down and
  // the summary. The exit code.
  int Finish() {
    int exitCode = 0;
    std::string error;
    if (!options_.screenshot.empty() && !host_->SaveScreenshot(options_.screenshot, &error)) {
      std::fprintf(stderr, "tidebreak: cannot write the screenshot %s: %s\n", options_.screenshot.c_str(),
                   error.c_str());
      exitCode = 1;
    }
    recorder_.Finish(frames_);
    engine::Application::NotifyQuit();
    engine::Settings::Save();
    // The store kept what the file refused and retried it to the last: what is still unwritten is
    // lost with this process, and the run did not do what it should.
    if (store_->HasUnsavedWrites()) {
      std::fprintf(stderr, "tidebreak: progress could not be saved to %s; what this run earned since is lost\n",
                   store_->Path().c_str());
      exitCode = 1;
    }
    autoplay_.reset();
    remote_.reset();
    replayer_.reset();
    host_.reset();
    runtime_.reset();
    if (!frameLog_.Close(&error)) {
      std::fprintf(stderr, "tidebreak: %s\n", error.c_str());
      exitCode = 1;
    }
    if (options_.summary) PrintSummary(WallSeconds());
    engine::Settings::Use(nullptr);
    return exitCode;
  }

#if defined(__EMSCRIPTEN__)
  // The page outlives the run: after its last frame the game goes on (its end screen and console
  // still answer) with the autoplay driver stopped, and the summary goes to the browser's console.
  void BrowserFrame() {
    if (Frame() || over_) return;
    over_ = true;
    autoplay_.reset();
    engine::Settings::Save();
    if (options_.summary) PrintSummary(WallSeconds());
  }
#endif

 private:
  double WallSeconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count();
  }

  // One JSON object with the run's figures, the last line of its output.
  void PrintSummary(double wallSeconds) const {
    const content::RunStats& stats = content::RunStats::Get();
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
                                      {"frames", frames_},
                                      {"simSeconds", rounded(simSeconds_)},
                                      {"wallSeconds", rounded(wallSeconds)}};
    // The frame rates of every frame of the run, from the wall-clock times the frame log writes.
    const FrameRates fps = frameLog_.Rates();
    const auto tenths = [](double v) { return std::round(v * 10) / 10; };
    summary["fpsAvg"] = tenths(fps.average);
    summary["fps1Low"] = tenths(fps.onePercentLow);
    summary["fps01Low"] = tenths(fps.zero1PercentLow);
    std::printf("%s\n", summary.dump().c_str());
    std::fflush(stdout);
  }

  const Options options_;
  std::unique_ptr<engine::SettingsStore> store_;
  const uint64_t seed_;
  const std::chrono::steady_clock::time_point wallStart_ = std::chrono::steady_clock::now();
  FrameLog frameLog_;
  engine::InputRecorder recorder_;
  std::unique_ptr<engine::Runtime> runtime_;
  std::unique_ptr<EngineHost> host_;
  std::unique_ptr<engine::InputReplayer> replayer_;
  std::unique_ptr<RemoteConsole> remote_;
  std::unique_ptr<content::AutoplayDriver> autoplay_;
  bool realTime_ = false, fixedSteps_ = false;
  double fixedDt_ = 1.0 / 60.0;
  int64_t frameTarget_ = 0;
  int64_t frames_ = 0;
  double simSeconds_ = 0;
  std::chrono::steady_clock::time_point last_;
#if defined(__EMSCRIPTEN__)
  bool over_ = false;
#endif
};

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
  engine::Application::SetPlatform(options.headless ? engine::RuntimePlatform::Headless : engine::kDevicePlatform);

  const uint64_t seed =
      options.seed.value_or(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  engine::Random::InitState(seed);
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);

  auto run = std::make_unique<GameRun>(options, std::move(store), seed);
  std::string failure;
  if (!run->Start(std::move(recording), &error, &failure)) {
    engine::Settings::Use(nullptr);
    return Fail(failure + error);
  }
#if defined(__EMSCRIPTEN__)
  RunInBrowser([run = run.release()] { run->BrowserFrame(); });
#else
  while (!engine::Application::IsQuitRequested() && !g_interrupted && run->Frame()) {
  }
  return run->Finish();
#endif
}

}  // namespace app
