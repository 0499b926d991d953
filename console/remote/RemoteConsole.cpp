#include "console/remote/RemoteConsole.h"

#include <sodium.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <typeindex>
#include <unordered_map>

#include "console/core/DebugConsole.h"
#include "console/core/KeyedHash.h"
#include "console/core/ModuleLink.h"
#include "console/core/PerformanceModule.h"
#include "console/core/SystemInfo.h"
#include "console/core/ToviConsole.h"
#include "console/core/ToviConsoleSettings.h"
#include "console/layout/DebuggableFieldBaseGUI.h"
#include "console/logs/BugReport.h"
#include "console/logs/CommandRegistry.h"
#include "console/performance/PerformanceManager.h"
#include "console/performance/Performance_AudioMonitor.h"
#include "console/performance/Performance_FpsMonitor.h"
#include "console/performance/Performance_FrameClock.h"
#include "console/performance/Performance_RamMonitor.h"
#include "console/remote/RemoteArchive.h"
#include "console/remote/RemoteProtocol.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/LogHistory.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/DeviceInfo.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"

namespace {

using nlohmann::json;

RemoteConsole* g_current = nullptr;

// The spectrum is sent in this many bins (the highest value of the bins each one covers).
constexpr size_t kSpectrumBins = 64;

std::string Base64(std::string_view bytes) {
  const size_t size = sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL);
  std::string out(size, '\0');
  sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                    sodium_base64_VARIANT_ORIGINAL);
  out.pop_back();  // the terminating NUL
  return out;
}

json LogEntryJson(const engine::LogEntry& e) {
  return {{"seq", e.sequence}, {"type", engine::LogTypeName(e.type)}, {"frame", e.frame}, {"time", e.time},
          {"text", e.text}};
}

json LogCounts() {
  using engine::LogHistory;
  using engine::LogType;
  return {{"info", LogHistory::TotalCount(LogType::Info)},
          {"warning", LogHistory::TotalCount(LogType::Warning)},
          {"error", LogHistory::TotalCount(LogType::Error)}};
}

// The target of an item as the in-game panel picks it: none for a static item, else the first
// live object of its type (null when there is none).
engine::Object* TargetOf(const PropertyMeta& meta, bool& missing) {
  missing = false;
  if (meta.isStatic) return nullptr;
  engine::Object* target =
      engine::Runtime::HasCurrent() ? engine::Runtime::Current().FindFirstObjectOfType(meta.targetType) : nullptr;
  missing = target == nullptr;
  return target;
}

// The targets of one pass over the registry: a search of the scene per type, not per item.
using TargetCache = std::unordered_map<std::type_index, engine::Object*>;

// An item's value as JSON; null when it cannot be read now. A failing getter is the member's
// fault, and the page must not stop streaming for it.
json ValueOf(const PropertyMeta& meta, TargetCache& targets) {
  if (!meta.Get) return nullptr;
  engine::Object* target = nullptr;
  if (!meta.isStatic) {
    const auto [it, fresh] = targets.try_emplace(meta.targetType, nullptr);
    bool missing = false;
    if (fresh) it->second = TargetOf(meta, missing);
    target = it->second;
    if (!target) return nullptr;
  }
  try {
    return RemoteProtocol::ToJson(meta.Get(target));
  } catch (const std::exception&) {
    return nullptr;
  }
}

// What the in-game panel's widget for an item shows, or null when the panel shows no widget for
// it (the panel is closed, or has not made that widget).
template <class T>
bool Displayed(DebuggableItemBaseGUI& widget, json& out) {
  auto* field = dynamic_cast<DebuggableFieldBaseGUI<T>*>(&widget);
  if (!field) return false;
  out = RemoteProtocol::ToJson(BoxDebugValue<T>(field->GetDisplayedValue()));
  return true;
}

json PanelValue(const std::string& group, const std::string& item) {
  if (!engine::Runtime::HasCurrent()) return nullptr;
  std::vector<DebuggableItemBaseGUI*> widgets;
  engine::Runtime::Current().FindObjectsOfType(widgets);
  for (DebuggableItemBaseGUI* w : widgets) {
    if (w->Group() != group || w->Property() != item) continue;
    json shown;
    if (Displayed<bool>(*w, shown) || Displayed<int>(*w, shown) || Displayed<float>(*w, shown) ||
        Displayed<std::string>(*w, shown) || Displayed<engine::Color>(*w, shown) ||
        Displayed<engine::Vector2>(*w, shown) || Displayed<engine::Vector3>(*w, shown) ||
        Displayed<JoystickData>(*w, shown) || Displayed<ZoomSliderData>(*w, shown)) {
      return shown;
    }
    return "button";  // an action
  }
  return nullptr;
}

json SystemInfoLines() {
  const auto* settings = engine::Resources::Load<ToviConsoleSettings>(ToviConsoleSettings::kPath);
  json lines = json::array();
  for (const SystemInfo::Line& line :
       SystemInfo::Lines(engine::DeviceInfo::Get(), settings ? settings->deviceIdKey : std::string())) {
    lines.push_back({{"header", line.header}, {"text", line.text}});
  }
  return lines;
}

// The folder a bug report was written to, as one archive named after it.
bool ArchiveOf(const std::string& folder, std::string& name, std::string& bytes, std::string& error) {
  namespace fs = std::filesystem;
  const fs::path dir(folder);
  name = dir.filename().string();
  RemoteArchive archive;
  archive.AddFolder(name);
  std::error_code ec;
  std::vector<fs::path> files;
  for (const fs::directory_entry& e : fs::directory_iterator(dir, ec)) {
    if (e.is_regular_file(ec) && !e.is_symlink(ec)) files.push_back(e.path());
  }
  if (ec) {
    error = "cannot read the report folder: " + ec.message();
    return false;
  }
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream contents;
    contents << in.rdbuf();
    if (!in) {
      error = "cannot read " + file.string();
      return false;
    }
    archive.AddFile(name + "/" + file.filename().string(), contents.str());
  }
  name += ".tar";
  bytes = archive.Finish();
  return true;
}

// The performance overlay's manager, shown or not: hidden, it waits inactive under the console's
// performance module.
PerformanceManager* OverlayOf(engine::Runtime& runtime) {
  if (auto* active = runtime.FindFirstObjectOfType<PerformanceManager>()) return active;
  ToviConsole* console = runtime.FindFirstObjectOfType<ToviConsole>();
  if (!console) return nullptr;
  for (const auto& ref : console->modules) {
    auto* module = dynamic_cast<PerformanceModule*>(ref.Get());
    if (module && module->managerRect) return module->managerRect->gameObject().GetComponent<PerformanceManager>();
  }
  return nullptr;
}

// One of the overlay's monitors, looked up in its tree: the overlay's own references are only set
// once it has been shown.
template <class T>
T* MonitorOf(PerformanceManager* overlay) {
  return overlay ? overlay->gameObject().GetComponentInChildren<T>(true) : nullptr;
}

// Runs a line as the in-game command line does: the line and every line of its output go to the
// log, so every open view shows them.
CommandResult RunCommand(const std::string& line) {
  engine::Log::Info("> " + line);
  CommandResult result = CommandRegistry::Instance().Execute(line);
  std::istringstream lines(result.output);
  for (std::string each; std::getline(lines, each);) engine::Log::Write(result.ok ? engine::LogType::Info : engine::LogType::Warning, each);
  return result;
}

}  // namespace

RemoteConsole::RemoteConsole(engine::Runtime& runtime) : runtime_(runtime), token_(KeyedHash::RandomToken(16)) {
  runtime_.AddSystem(this, 1000);
  g_current = this;
}

RemoteConsole::~RemoteConsole() {
  Stop();
  runtime_.RemoveSystem(this);
  if (g_current == this) g_current = nullptr;
}

RemoteConsole* RemoteConsole::Current() { return g_current; }

void RemoteConsole::SetRequested(int port, const std::string& bind) {
  requestedPort_ = port;
  requestedBind_ = bind;
}

bool RemoteConsole::Start(int port, const std::string& bind, std::string* error) {
  SetRequested(port, bind);
  if (server_.IsRunning()) return true;
  if (!server_.Start({bind, port, token_}, error)) return false;
  // The address holds the token, so it goes to stderr and the console's screen, not to the log
  // (which bug reports carry away).
  std::fprintf(stderr, "tidebreak: remote console at %s\n", Address().c_str());
  engine::Log::Info("Remote console started on " + bind + ":" + std::to_string(server_.Port()));
  return true;
}

bool RemoteConsole::StartSoon(std::string* error) {
  if (server_.IsRunning()) return true;
  if (server_.IsStopping()) {
    startPending_ = true;
    return true;
  }
  return Start(requestedPort_, requestedBind_, error);
}

void RemoteConsole::Stop() {
  startPending_ = false;
  if (!server_.IsRunning()) return;
  server_.Stop();
  pages_.clear();
  pendingShots_.clear();
  values_.clear();
  if (engine::Runtime::HasCurrent()) engine::Log::Info("Remote console stopped");
}

std::string RemoteConsole::Address() const {
  if (!server_.IsRunning()) return {};
  // A server on every interface is opened through this machine's own address.
  const std::string host = requestedBind_ == "0.0.0.0" ? "127.0.0.1" : requestedBind_;
  return "http://" + host + ":" + std::to_string(server_.Port()) + "/" + token_ + "/";
}

void RemoteConsole::SendTo(uint64_t page, const json& message) {
  server_.Send(page, message.dump(-1, ' ', false, json::error_handler_t::replace));
}

void RemoteConsole::PollEvents() {
  if (startPending_ && !server_.IsStopping()) {
    startPending_ = false;
    std::string error;
    if (!Start(requestedPort_, requestedBind_, &error)) engine::Log::Error("Remote console: " + error);
  }
  if (!server_.HasInbound()) return;
  server_.TakeInbound(inbound_);
  for (RemoteInbound& in : inbound_) {
    switch (in.kind) {
      case RemoteInbound::Kind::Connected:
        pages_[in.client] = Page{};
        engine::Log::Info("Remote console: a page connected from " + in.text);
        Welcome(in.client);
        break;
      case RemoteInbound::Kind::Closed:
        pages_.erase(in.client);
        std::erase_if(pendingShots_, [&](const PendingShot& s) { return s.page == in.client; });
        engine::Log::Info("Remote console: a page disconnected");
        break;
      case RemoteInbound::Kind::Refused:
        engine::Log::Warning(in.text);
        break;
      case RemoteInbound::Kind::Message:
        if (pages_.count(in.client)) Handle(in.client, in.text);
        break;
    }
  }
}

void RemoteConsole::Handle(uint64_t page, const std::string& text) {
  RemoteRequest request;
  std::string error;
  if (!RemoteProtocol::Parse(text, request, error)) {
    SendTo(page, {{"type", "error"}, {"error", error}});
    return;
  }
  bool deferred = false;
  json answer;
  try {
    answer = Answer(page, request, deferred);
  } catch (const std::exception& e) {
    answer = {{"ok", false}, {"error", e.what()}};
  }
  if (deferred) return;
  answer["type"] = "reply";
  answer["id"] = request.id;
  SendTo(page, answer);
}

json RemoteConsole::Answer(uint64_t page, const RemoteRequest& r, bool& deferred) {
  const auto fail = [](const std::string& why) { return json{{"ok", false}, {"error", why}}; };
  const PropertyMeta* meta = nullptr;
  if (r.op == RemoteOp::Get || r.op == RemoteOp::Set || r.op == RemoteOp::Invoke) {
    meta = DebugConsole::Find(r.group, r.item);
    if (!meta) return fail("no item \"" + r.item + "\" in group \"" + r.group + "\"");
  }
  bool missing = false;
  switch (r.op) {
    case RemoteOp::List:
      return {{"ok", true}, {"groups", Items()}};
    case RemoteOp::Get: {
      if (!meta->Get) return fail("\"" + r.item + "\" cannot be read");
      engine::Object* target = TargetOf(*meta, missing);
      if (missing) return fail("no live object carries \"" + r.item + "\"");
      return {{"ok", true}, {"valueType", RemoteProtocol::TypeName(meta->propertyType)},
              {"value", RemoteProtocol::ToJson(meta->Get(target))}};
    }
    case RemoteOp::Set: {
      if (!meta->Set) return fail("\"" + r.item + "\" is read-only");
      DebugValue value;
      std::string error;
      if (!RemoteProtocol::FromJson(meta->propertyType, r.value, meta->range, value, error)) return fail(error);
      engine::Object* target = TargetOf(*meta, missing);
      if (missing) return fail("no live object carries \"" + r.item + "\"");
      meta->Set(target, value);
      return {{"ok", true}, {"value", meta->Get ? RemoteProtocol::ToJson(meta->Get(target)) : r.value}};
    }
    case RemoteOp::Invoke: {
      if (!meta->Invoke) return fail("\"" + r.item + "\" is not an action");
      engine::Object* target = TargetOf(*meta, missing);
      if (missing) return fail("no live object carries \"" + r.item + "\"");
      meta->Invoke(target);
      return {{"ok", true}};
    }
    case RemoteOp::Panel:
      return {{"ok", true}, {"shown", PanelValue(r.group, r.item)}};
    case RemoteOp::Command: {
      const CommandResult result = RunCommand(r.line);
      return {{"ok", result.ok}, {"output", result.output}};
    }
    case RemoteOp::Complete: {
      const CommandCompletion c = CommandRegistry::Instance().Complete(r.line);
      return {{"ok", true}, {"line", c.line}, {"candidates", c.candidates}};
    }
    case RemoteOp::SystemInfo:
      return {{"ok", true}, {"lines", SystemInfoLines()}};
    case RemoteOp::Screenshot: {
      const engine::RenderSystem* render = engine::RenderSystem::Current();
      if (!render || !render->HasGraphics()) return fail("this run does not render (it was started with --headless)");
      pendingShots_.push_back({page, r.id});
      deferred = true;
      return {};
    }
    case RemoteOp::BugReport: {
      std::string folder, error, name, bytes;
      if (!BugReport::Write(engine::Application::PersistentDataPath(), &folder, &error)) return fail(error);
      if (!ArchiveOf(folder, name, bytes, error)) return fail(error);
      return {{"ok", true}, {"name", name}, {"data", Base64(bytes)}};
    }
    case RemoteOp::Console: {
      ToviConsole* console = runtime_.FindFirstObjectOfType<ToviConsole>();
      if (!console) return fail("the in-game console is not running");
      console->SetIsOpen(r.flag);
      if (!r.tab.empty()) {
        ToviConsoleModule* shown = nullptr;
        for (const auto& ref : console->modules) {
          if (ref && ref->moduleName == r.tab) shown = ref.Get();
        }
        ModuleLink* link = shown ? console->LinkOf(*shown) : nullptr;
        if (!link) return fail("the console has no tab \"" + r.tab + "\"");
        link->toggle->SetIsOn(true);
      }
      return {{"ok", true}, {"open", ToviConsole::IsOpen()}};
    }
    case RemoteOp::Pin: {
      PerformanceModule* module = runtime_.FindFirstObjectOfType<PerformanceModule>();
      if (!module) {
        // Closed modules are inactive objects: look among every console's modules.
        if (ToviConsole* console = runtime_.FindFirstObjectOfType<ToviConsole>()) {
          for (const auto& ref : console->modules) {
            if (auto* m = dynamic_cast<PerformanceModule*>(ref.Get())) module = m;
          }
        }
      }
      if (!module) return fail("the performance overlay is not running");
      module->KeepInGame = r.flag;
      if (!ToviConsole::IsOpen()) {
        module->SetDisplayMode(DisplayMode::InGame);
        module->SetIsVisible(r.flag);
      }
      return {{"ok", true}, {"pinned", module->KeepInGame}};
    }
  }
  return fail("unknown op");
}

json RemoteConsole::Items() {
  TargetCache targets;
  json groups = json::array();
  size_t count = 0;
  for (const auto& [groupName, items] : DebugConsole::Groups()) {
    json list = json::array();
    for (const auto& [itemName, meta] : items) {
      json item = {{"name", itemName},
                   {"type", RemoteProtocol::TypeName(meta.propertyType)},
                   {"readOnly", meta.IsReadOnly()},
                   {"static", meta.isStatic},
                   {"value", ValueOf(meta, targets)}};
      if (meta.range.IsSet()) item["range"] = {meta.range.min, meta.range.max, meta.range.step};
      list.push_back(std::move(item));
      ++count;
    }
    groups.push_back({{"name", groupName}, {"items", std::move(list)}});
  }
  itemCount_ = count;
  return groups;
}

void RemoteConsole::ReadValues(std::vector<json>& out) const {
  out.clear();
  TargetCache targets;
  for (const auto& [groupName, items] : DebugConsole::Groups()) {
    for (const auto& [itemName, meta] : items) out.push_back(ValueOf(meta, targets));
  }
}

json RemoteConsole::LogsAfter(uint64_t& lastSequence) const {
  using engine::LogHistory;
  json entries = json::array();
  uint64_t dropped = 0;
  if (LogHistory::Count() > 0) {
    const uint64_t first = LogHistory::FirstSequence();
    if (first > lastSequence + 1) dropped = first - (lastSequence + 1);
    const size_t start = lastSequence + 1 > first ? size_t(lastSequence + 1 - first) : 0;
    for (size_t i = start; i < LogHistory::Count(); ++i) entries.push_back(LogEntryJson(LogHistory::At(i)));
    lastSequence = std::max(lastSequence, LogHistory::Newest()->sequence);
  }
  return {{"type", "logs"}, {"entries", std::move(entries)}, {"dropped", dropped}, {"counts", LogCounts()}};
}

void RemoteConsole::Welcome(uint64_t page) {
  Page& p = pages_[page];
  p.lastLogSequence = 0;
  json logs = LogsAfter(p.lastLogSequence);
  SendTo(page, {{"type", "hello"},
                {"game", "Tidebreak"},
                {"consoleVersion", std::string(ToviConsole::Version)},
                {"groups", Items()},
                {"systemInfo", SystemInfoLines()},
                {"screenshots", engine::RenderSystem::Current() && engine::RenderSystem::Current()->HasGraphics()}});
  SendTo(page, logs);
}

json RemoteConsole::Performance() {
  // The overlay's own monitors; while the overlay is hidden they are not running, so the page
  // drives them (the frame-rate one each frame in EndOfFrame, the others here).
  PerformanceManager* overlay = OverlayOf(runtime_);
  auto* fps = MonitorOf<Performance_FpsMonitor>(overlay);
  auto* ram = MonitorOf<Performance_RamMonitor>(overlay);
  auto* audio = MonitorOf<Performance_AudioMonitor>(overlay);
  fpsMonitor_ = engine::Ref<Performance_FpsMonitor>(fps);
  if (ram && !ram->isActiveAndEnabled()) ram->Sample();
  if (audio && !audio->isActiveAndEnabled()) audio->Measure(engine::Time::DeltaTime());
  json frames = json::array();
  for (size_t i = 0; i < frameTimeCount_; ++i) frames.push_back(std::round(frameTimes_[i] * 1e5) / 100.0);
  frameTimeCount_ = 0;
  json perf = {{"type", "perf"}, {"frame", engine::Time::FrameCount()}, {"timeScale", engine::Time::TimeScale()},
               {"frameMs", std::move(frames)}};
  if (fps) {
    perf["fps"] = {{"current", fps->CurrentFPS()},
                   {"avg", fps->AverageFPS()},
                   {"low1", fps->OnePercentFPS()},
                   {"low01", fps->Zero1PercentFps()}};
  }
  if (ram) {
    perf["memory"] = {{"allocated", ram->AllocatedRam()}, {"reserved", ram->ReservedRam()}, {"resident", ram->MonoRam()}};
  }
  if (audio) {
    const std::vector<float>& spectrum = audio->Spectrum();
    json bins = json::array();
    const size_t per = std::max<size_t>(1, spectrum.size() / kSpectrumBins);
    for (size_t b = 0; b + per <= spectrum.size() && bins.size() < kSpectrumBins; b += per) {
      const float peak = *std::max_element(spectrum.begin() + long(b), spectrum.begin() + long(b + per));
      bins.push_back(std::isfinite(peak) ? std::round(peak * 1e5f) / 1e5f : 0.0f);
    }
    const float db = audio->MaxDB();
    perf["audio"] = {{"db", std::isfinite(db) ? json(db) : json(nullptr)},
                     {"available", audio->SpectrumDataAvailable()},
                     {"spectrum", std::move(bins)}};
  }
  return perf;
}

void RemoteConsole::Stream() {
  const auto now = std::chrono::steady_clock::now();
  if (now < nextStream_) return;
  nextStream_ = now + kStreamInterval;

  std::vector<json> current;
  ReadValues(current);
  if (current.size() != itemCount_) {
    const json items = {{"type", "items"}, {"groups", Items()}};
    for (const auto& [id, page] : pages_) SendTo(id, items);
    values_ = std::move(current);
  } else {
    json changes = json::array();
    for (size_t i = 0; i < current.size(); ++i) {
      if (i >= values_.size() || current[i] != values_[i]) changes.push_back({i, current[i]});
    }
    values_ = std::move(current);
    if (!changes.empty()) {
      const json message = {{"type", "values"}, {"changes", std::move(changes)}};
      for (const auto& [id, page] : pages_) SendTo(id, message);
    }
  }
  for (auto& [id, page] : pages_) {
    const uint64_t before = page.lastLogSequence;
    json logs = LogsAfter(page.lastLogSequence);
    if (page.lastLogSequence != before || logs["dropped"] != 0) SendTo(id, logs);
  }
  const json perf = Performance();
  for (const auto& [id, page] : pages_) SendTo(id, perf);
}

void RemoteConsole::SendScreenshots() {
  const engine::RenderSystem* render = engine::RenderSystem::Current();
  std::vector<uint8_t> rgba;
  int width = 0, height = 0;
  json answer;
  if (render && render->ReadPixels(rgba, width, height)) {
    engine::Texture2D image(width, height);
    image.EditPixels() = std::move(rgba);
    const std::vector<uint8_t> png = image.EncodeToPNG();
    answer = {{"ok", true}, {"width", width}, {"height", height}, {"frame", engine::Time::FrameCount()},
              {"png", Base64(std::string_view(reinterpret_cast<const char*>(png.data()), png.size()))}};
  } else {
    answer = {{"ok", false}, {"error", "the frame could not be read"}};
  }
  answer["type"] = "reply";
  for (const PendingShot& shot : pendingShots_) {
    answer["id"] = shot.id;
    SendTo(shot.page, answer);
  }
  pendingShots_.clear();
}

void RemoteConsole::EndOfFrame() {
  if (pages_.empty()) return;
  // The frame that was just drawn: the first rendered after the request was read.
  if (!pendingShots_.empty()) SendScreenshots();
  if (frameTimeCount_ == kFrameTimeCapacity) {
    std::move(frameTimes_.begin() + 1, frameTimes_.end(), frameTimes_.begin());
    --frameTimeCount_;
  }
  const float frameTime = Performance_FrameClock::UnscaledDeltaTime();
  frameTimes_[frameTimeCount_++] = frameTime;
  if (Performance_FpsMonitor* fps = fpsMonitor_.Get(); fps && !fps->isActiveAndEnabled()) fps->Sample(frameTime);
  Stream();
}
