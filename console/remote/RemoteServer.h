#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

struct mg_context;
struct mg_connection;

// What the server's threads hand to the main thread.
struct RemoteInbound {
  enum class Kind {
    Connected,  // a page opened its socket
    Message,    // one request (text), already within the size and rate limits
    Closed,     // a page's socket closed
    Refused,    // a request or socket was turned away; text says what and why (no token in it)
  };
  Kind kind = Kind::Message;
  uint64_t client = 0;
  std::string text;
};

// The remote console's HTTP and WebSocket server. It serves the embedded page and its two assets
// under /<token>/ and the socket at /<token>/ws, nothing else: no request names a file.
//
// Its threads (the server's workers and one sender) touch no engine object: they check tokens,
// origins, sizes and rates, put what passes into a queue the main thread drains, and write what
// the main thread queued for each page. Writes leave the main thread at once; the sender thread
// waits on slow sockets instead.
class RemoteServer {
 public:
  static constexpr int kMaxMessagesPerSecond = 100;
  // A page with this much unsent gets no more until it catches up: it stopped reading, and the
  // game must not hold an ever-growing backlog for it.
  static constexpr size_t kMaxQueuedBytes = 32u << 20;

  struct Config {
    std::string bind = "127.0.0.1";
    int port = 7760;  // 0: any free port (tests)
    std::string token;
  };

  RemoteServer();
  ~RemoteServer();
  RemoteServer(const RemoteServer&) = delete;
  RemoteServer& operator=(const RemoteServer&) = delete;

  // False with `error` when the address cannot be listened on.
  // A server still stopping is waited for first.
  bool Start(const Config& config, std::string* error);
  // Off at once: no longer running, nothing more is sent; the sockets close and the threads end
  // in the background (see FinishStop).
  void Stop();
  // Waits until a stop has closed every socket and joined every thread of the server.
  void FinishStop();
  // Whether a stop is still winding down (a Start now would wait for it).
  bool IsStopping() const { return stopperRunning_.load(std::memory_order_acquire); }
  bool IsRunning() const { return context_ != nullptr; }
  int Port() const { return port_; }

  // Whether anything waits for the main thread: one atomic read, for the frame's quick exit.
  bool HasInbound() const { return inboundCount_.load(std::memory_order_acquire) > 0; }
  // Moves every waiting item into `out` (cleared first), oldest first.
  void TakeInbound(std::vector<RemoteInbound>& out);
  // Queues a text message for a page; nothing when the page is gone or too far behind.
  void Send(uint64_t client, std::string message);

  // The checks of the server threads, usable without a socket.
  static bool TokenMatches(std::string_view given, std::string_view token);
  // A socket's Origin must be this server as the page was loaded from it: "http://" + the Host
  // header, with a host that is an IP address or "localhost" (a name could be rebound to us).
  static bool OriginAllowed(const char* origin, const char* host);

 private:
  struct Client;
  static int OnHttp(mg_connection* conn, void* self);
  static int OnSocketConnect(const mg_connection* conn, void* self);
  static void OnSocketReady(mg_connection* conn, void* self);
  static int OnSocketData(mg_connection* conn, int bits, char* data, size_t length, void* self);
  static void OnSocketClose(const mg_connection* conn, void* self);
  static int OnLogMessage(const mg_connection* conn, const char* message);

  void Push(RemoteInbound item);
  void Refuse(const mg_connection* conn, const std::string& what);
  // Checks a message of a page against the limits; an answer for the page when refused.
  bool Admit(Client& client, size_t length, std::string& refusal);
  void SendLoop();

  Config config_;
  mg_context* context_ = nullptr;
  int port_ = 0;

  std::mutex inboundMutex_;
  std::vector<RemoteInbound> inbound_;
  std::atomic<size_t> inboundCount_{0};
  bool accepting_ = false;  // under inboundMutex_: false once stopped

  std::mutex clientsMutex_;
  std::condition_variable sendWake_;
  std::unordered_map<uint64_t, std::shared_ptr<Client>> clients_;
  uint64_t nextClient_ = 1;
  bool stopping_ = false;
  std::thread sender_;
  std::thread stopper_;  // runs a stop to its end
  std::atomic<bool> stopperRunning_{false};
};
