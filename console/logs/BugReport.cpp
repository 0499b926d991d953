#include "console/logs/BugReport.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/LogHistory.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/DeviceInfo.h"
#include "engine/input/InputRecording.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture2D.h"
#include "engine/storage/FolderHandle.h"
#include "engine/storage/Settings.h"
#include "engine/storage/SettingsStore.h"

namespace {

bool WriteFile(const engine::FolderHandle& dir, const std::string& name, std::string_view bytes, std::string* error) {
  const int failure = dir.WriteNewFile(name, bytes);
  if (failure == 0) return true;
  if (error) *error = "cannot write " + dir.PathOf(name) + ": " + std::strerror(failure);
  return false;
}

bool IsPathChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
         c == '-' || c == '/';
}

}  // namespace

std::string BugReport::WithoutHomeFolder(std::string text) {
  const char* env = std::getenv("HOME");
  std::string home = env != nullptr ? env : "";
  while (home.size() > 1 && home.back() == '/') home.pop_back();
  // A home of "/" (or none) is no folder of the player's worth hiding.
  if (home.size() < 2 || home[0] != '/') return text;
  for (size_t at = text.find(home); at != std::string::npos; at = text.find(home, at + 1)) {
    const size_t end = at + home.size();
    // Only the whole folder: not /home/bobby for /home/bob, not /mnt/home/bob.
    if (at > 0 && IsPathChar(text[at - 1])) continue;
    if (end < text.size() && text[end] != '/' && IsPathChar(text[end])) continue;
    text.replace(at, home.size(), "~");
  }
  return text;
}

namespace {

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
  // The device's unique identifier and its host name stay out: a report travels further than the
  // device, and a host name often carries its owner's name.
  std::string out;
  out += "Model : " + d.deviceModel + "\n";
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
  engine::Log::Info(kContents);
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const engine::FolderHandle parent =
      engine::FolderHandle::Open(dataFolder, error).Subfolder("bugreports", error);
  if (!parent.IsOpen()) return false;
  // A new folder every time: two reports in one second get -2, -3... A name already taken, by a
  // folder or by a link planted there, is never written into.
  std::string name;
  for (int n = 1;; ++n) {
    if (n > 1000) {
      if (error) *error = "cannot find a free report folder name in " + parent.Path();
      return false;
    }
    name = std::string("report-") + stamp + (n == 1 ? std::string() : "-" + std::to_string(n));
    const int failure = parent.MakeNewSubfolder(name);
    if (failure == 0) break;
    if (failure != EEXIST) {
      if (error) *error = "cannot create " + parent.PathOf(name) + ": " + std::strerror(failure);
      return false;
    }
  }
  const engine::FolderHandle dir = parent.Subfolder(name, error);
  if (!dir.IsOpen()) return false;

  std::string screenshotNote = "screenshot.png";
  const engine::RenderSystem* render = engine::RenderSystem::Current();
  std::vector<uint8_t> pixels;
  int width = 0, height = 0;
  if (!render || !render->HasGraphics()) {
    screenshotNote = "none: this run does not render";
  } else if (!render->ReadPixels(pixels, width, height)) {
    screenshotNote = "none: the frame could not be read";
  } else {
    const std::vector<uint8_t> png = engine::EncodePNG(width, height, pixels.data());
    std::string shotError;
    const std::string_view bytes(reinterpret_cast<const char*>(png.data()), png.size());
    if (png.empty() || !WriteFile(dir, "screenshot.png", bytes, &shotError)) {
      screenshotNote = "none: " + (png.empty() ? std::string("the frame could not be encoded") : shotError);
    }
  }

  nlohmann::ordered_json run = nlohmann::ordered_json::object();
  std::string input;
  if (const engine::InputRecorder* recorder = engine::InputRecorder::Current()) {
    input = WithoutHomeFolder(recorder->Snapshot());
    engine::InputRecording parsed;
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

  bool ok = WriteFile(dir, "log.txt", WithoutHomeFolder(LogText()), error) &&
            WriteFile(dir, "device.txt", DeviceText(), error) &&
            WriteFile(dir, "settings.json", SettingsJson(), error) &&
            WriteFile(dir, "run.json",
                      WithoutHomeFolder(run.dump(2, ' ', false, nlohmann::json::error_handler_t::replace)) + "\n",
                      error);
  if (ok && !input.empty()) ok = WriteFile(dir, "input.txt", input, error);
  if (!ok) return false;
  if (folder) *folder = dir.Path();
  engine::Log::Info("Bug report written to " + dir.Path());
  return true;
}
