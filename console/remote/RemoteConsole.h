#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "console/remote/RemoteServer.h"
#include "engine/core/Ref.h"
#include "engine/core/System.h"

namespace engine {
class Runtime;
}
struct RemoteRequest;
class Performance_FpsMonitor;

// The remote console: the developer console's second face, a page the running game serves to a
// desktop browser. It shows and edits the same registry, runs the same commands, streams the same
// log ring and performance monitors as the in-game console; only the view is new.
//
// It is an engine system: once a frame, before the updates, it drains what the server's threads
// queued (so an edit reaches its member in the frame after it arrives), and after the frame is
// drawn it answers screenshot requests with that frame and, ten times a second while pages are
// open, sends each page the new log lines, the changed item values and the performance figures.
// With the server off, or on with nobody connected, a frame costs it one atomic read.
class RemoteConsole : public engine::System {
 public:
  static constexpr int kDefaultPort = 7760;
  static constexpr const char* kDefaultBind = "127.0.0.1";
  static constexpr std::chrono::milliseconds kStreamInterval{100};
  // Frame times kept between two stream messages (more frames than this in 0.1 s keep the newest).
  static constexpr size_t kFrameTimeCapacity = 512;

  explicit RemoteConsole(engine::Runtime& runtime);
  ~RemoteConsole() override;

  // The one attached to the running game, or null.
  static RemoteConsole* Current();

  // Starts the server on bind:port (port 0: any free one) and says where on stderr. False with
  // `error` when it cannot listen.
  bool Start(int port, const std::string& bind, std::string* error);
  // Starts on the requested port and address as Start does, unless the last server is still
  // winding down: then on the first frame after it (IsStarting meanwhile), so switching the server
  // off and on again never holds the frame. False with `error` when it cannot listen now.
  bool StartSoon(std::string* error);
  bool IsStarting() const { return startPending_; }
  // Off at once; the server's sockets close and its threads end behind the frame.
  void Stop();
  // Waits for the end of the last stop (tests, and the next Start, which needs the port).
  void FinishStop() { server_.FinishStop(); }
  bool IsRunning() const { return server_.IsRunning(); }
  int Port() const { return server_.Port(); }
  // The address to open, token included; empty while stopped.
  std::string Address() const;
  // The port and bind address asked for last (the System Info toggle starts with them).
  int RequestedPort() const { return requestedPort_; }
  const std::string& RequestedBind() const { return requestedBind_; }
  void SetRequested(int port, const std::string& bind);
  const std::string& Token() const { return token_; }
  size_t PageCount() const { return pages_.size(); }

  void PollEvents() override;
  void EndOfFrame() override;

 private:
  struct Page {
    uint64_t lastLogSequence = 0;
  };
  struct PendingShot {
    uint64_t page;
    int64_t id;
  };

  void Handle(uint64_t page, const std::string& text);
  nlohmann::json Answer(uint64_t page, const RemoteRequest& request, bool& deferred);
  void Welcome(uint64_t page);
  void Stream();
  void SendScreenshots();
  void SendTo(uint64_t page, const nlohmann::json& message);

  nlohmann::json Items();
  nlohmann::json LogsAfter(uint64_t& lastSequence) const;
  nlohmann::json Performance();
  // Every item's value in registry order, for the change stream.
  void ReadValues(std::vector<nlohmann::json>& out) const;

  engine::Runtime& runtime_;
  RemoteServer server_;
  std::string token_;
  int requestedPort_ = kDefaultPort;
  std::string requestedBind_ = kDefaultBind;
  bool startPending_ = false;
  std::unordered_map<uint64_t, Page> pages_;
  std::vector<RemoteInbound> inbound_;
  std::vector<PendingShot> pendingShots_;
  std::vector<nlohmann::json> values_;  // as last sent
  size_t itemCount_ = 0;                // registry size when the items were last sent
  std::chrono::steady_clock::time_point nextStream_{};
  std::array<float, kFrameTimeCapacity> frameTimes_{};
  size_t frameTimeCount_ = 0;
  engine::Ref<Performance_FpsMonitor> fpsMonitor_;  // the overlay's, found at each stream
};
