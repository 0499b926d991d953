/*
 * Gathers the state of the running game into a newly made folder of text and JSON files. The
 * helpers turn the log history, device data and settings into strings; Write picks the folder,
 * tries the screenshot, collects the run's figures and then writes the strings one after another.
 * A screenshot or recording that can't be had is noted in run.json and doesn't stop the report. A
 * text file that can't be written does, and the files already saved stay in the folder.
 */
#include "console/logs/BugReport.h"

#include <ctime>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/LogHistory.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/DeviceInfo.h"
#include "engine/input/InputRecording.h"
#include "engine/render/RenderSystem.h"
#include "engine/storage/Settings.h"
#include "engine/storage/SettingsStore.h"

namespace fs = std::filesystem;

namespace {

// Closes the stream before testing it: data may sit in the buffer until then, so a full disk might
// not show up earlier. A failed open leaves the same fail state, so one test covers opening,
// writing and closing.
bool WriteFile(const fs::path& path, const std::string& text, std::string* error) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  out.close();
  if (out) return true;
  if (error) *error = "cannot write " + path.string();
  return false;
}

std::string LogText() {
  using engine::LogHistory;
  using engine::LogType;
  std::string out = "Log of this run: " + std::to_string(LogHistory::TotalCount()) + " messages (" +
                    std::to_string(LogHistory::TotalCount(LogType::Info)) + " info, " +
                    std::to_string(LogHistory::TotalCount(LogType::Warning)) + " warnings, " +
                    std::to_string(LogHistory::TotalCount(LogType::Error)) + " errors)";
  // Zero counts as false, so the note appears just when entries were dropped; it explains why the
  // totals above can exceed the lines below.
  if (const uint64_t dropped = LogHistory::DroppedCount()) {
    out += "; the oldest " + std::to_string(dropped) + " are no longer held";
  }
  out += "\n";
  char stamp[64];
  for (size_t i = 0; i < LogHistory::Count(); ++i) {
    const engine::LogEntry& e = LogHistory::At(i);
    std::snprintf(stamp, sizeof stamp, "%llu [%.3fs #%lld] ", static_cast<unsigned long long>(e.sequence), e.time,
                  static_cast<long long>(e.frame));
    out += stamp;
    out += engine::LogTypeName(e.type);
    out += ": ";
    out += e.text;
    out += "\n";
  }
  return out;
}

std::string DeviceText() {
  const engine::DeviceInfo& d = engine::DeviceInfo::Get();
  // The device's unique identifier stays out: a report travels further than the device.
  std::string out;
  out += "Model : " + d.deviceModel + "\n";
  out += "Name : " + d.deviceName + "\n";
  out += "Type : " + d.deviceType + "\n";
  out += "Operating system : " + d.operatingSystem + "\n";
  out += "Processor : " + d.processorType + " x" + std::to_string(d.processorCount) + "\n";
  out += "Memory : " + std::to_string(d.systemMemoryMegabytes) + " MB\n";
  out += "Graphics : " + d.graphicsDeviceName + "\n";
  out += "Graphics type : " + d.graphicsDeviceType + "\n";
  out += "Graphics vendor : " + d.graphicsDeviceVendor + "\n";
  out += "Graphics version : " + d.graphicsDeviceVersion + "\n";
  out += "Graphics memory : " + std::to_string(d.graphicsMemoryMegabytes) + " MB\n";
  out += "Shader level : " + std::to_string(d.graphicsShaderLevel) + "\n";
  return out;
}

std::string SettingsJson() {
  // The ordered variant keeps keys as inserted, so the file follows the order of Entries().
  nlohmann::ordered_json all = nlohmann::ordered_json::object();
  for (const engine::SettingsEntry& e : engine::Settings::Store().Entries()) {
    if (e.isInt) {
      all[e.key] = e.intValue;
    } else {
      all[e.key] = e.text;
    }
  }
  // With the replace handler, bytes that aren't valid UTF-8 become the replacement character; the
  // default handler would throw and end the report.
  return all.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

}  // namespace

bool BugReport::Write(const std::string& dataFolder, std::string* folder, std::string* error) {
  if (dataFolder.empty()) {
    if (error) *error = "no data folder";
    return false;
  }
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const fs::path parent = fs::path(dataFolder) / "bugreports";
  std::error_code ec;
  // A folder that exists already makes this return false with ec clear, so ec is tested and not
  // the result.
  fs::create_directories(parent, ec);
  if (ec) {
    if (error) *error = "cannot create " + parent.string() + ": " + ec.message();
    return false;
  }
  // A new folder every time: two reports in one second get -2, -3...
  fs::path dir = parent / (std::string("report-") + stamp);
  // A taken name gives false with ec clear, a real failure sets ec. Creating the folder is itself
  // the test, so two writers can't both claim one name. The last name tried ends in -1000, which
  // makes 1000 names for one second, counting the plain one.
  for (int n = 2; !fs::create_directory(dir, ec); ++n) {
    if (ec || n > 1000) {
      if (error) *error = "cannot create a report folder in " + parent.string() + (ec ? ": " + ec.message() : "");
      return false;
    }
    dir = parent / (std::string("report-") + stamp + "-" + std::to_string(n));
  }

  std::string screenshotNote = "screenshot.png";
  const engine::RenderSystem* render = engine::RenderSystem::Current();
  if (render && render->HasGraphics()) {
    std::string shotError;
    if (!render->SaveScreenshot((dir / "screenshot.png").string(), &shotError)) {
      screenshotNote = "none: " + shotError;
    }
  } else {
    screenshotNote = "none: this run does not render";
  }

  nlohmann::ordered_json run = nlohmann::ordered_json::object();
  std::string input;
  if (const engine::InputRecorder* recorder = engine::InputRecorder::Current()) {
    input = recorder->Snapshot();
    engine::InputRecording parsed;
    // Without a successful parse run.json has no seed or flags, yet the raw recording still goes
    // to input.txt.
    if (engine::InputRecording::Parse(input, parsed, nullptr)) {
      run["seed"] = parsed.seed;
      run["flags"] = parsed.flags;
    }
  }
  run["frame"] = engine::Time::FrameCount();
  run["scene"] = engine::SceneManager::ActiveSceneIndex();
  run["gameSeconds"] = engine::Time::TimeSinceStart();
  run["wallSeconds"] = engine::Time::RealtimeSinceStartup();
  run["timeScale"] = engine::Time::TimeScale();
  run["screenshot"] = screenshotNote;
  run["input"] = input.empty() ? "none: no recorder in this run" : "input.txt";

  // && stops at the first failure, so `error` keeps the message of the file that failed.
  bool ok =
      WriteFile(dir / "log.txt", LogText(), error) && WriteFile(dir / "device.txt", DeviceText(), error) &&
      WriteFile(dir / "settings.json", SettingsJson(), error) &&
      WriteFile(dir / "run.json", run.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n", error);
  if (ok && !input.empty()) ok = WriteFile(dir / "input.txt", input, error);
  if (!ok) return false;
  if (folder) *folder = dir.string();
  // Logged after log.txt is written, so this line isn't in the report it announces.
  engine::Log::Info("Bug report written to " + dir.string());
  return true;
}
