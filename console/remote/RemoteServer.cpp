#include "console/remote/RemoteServer.h"

#include <civetweb.h>
#include <sodium.h>

#include <arpa/inet.h>

#include <chrono>
#include <cstring>

#include "console/remote/RemotePage.h"
#include "console/remote/RemoteProtocol.h"

namespace {

using Clock = std::chrono::steady_clock;

// The token is the first segment of every path: "/<token>/", "/<token>/page.js", "/<token>/ws".
// Splits a path into that segment and the rest after its slash; `hasSlash` is false for "/<token>".
void SplitPath(std::string_view path, std::string_view& token, std::string_view& rest, bool& hasSlash) {
  if (!path.empty() && path.front() == '/') path.remove_prefix(1);
  const size_t slash = path.find('/');
  hasSlash = slash != std::string_view::npos;
  token = path.substr(0, slash);
  rest = hasSlash ? path.substr(slash + 1) : std::string_view();
}

void Headers(mg_connection* conn, int status, const char* reason, std::string_view contentType, size_t length,
             const char* extra = "") {
  mg_printf(conn,
            "HTTP/1.1 %d %s\r\n"
            "Content-Type: %.*s\r\n"
            "Content-Length: %zu\r\n"
            "Content-Security-Policy: %.*s\r\n"
            "X-Content-Type-Options: nosniff\r\n"
            "X-Frame-Options: DENY\r\n"
            "Referrer-Policy: no-referrer\r\n"
            "Cache-Control: no-store\r\n"
            "%s"
            "\r\n",
            status, reason, int(contentType.size()), contentType.data(), length,
            int(RemotePage::kContentSecurityPolicy.size()), RemotePage::kContentSecurityPolicy.data(), extra);
}

void Answer(mg_connection* conn, int status, const char* reason, std::string_view contentType, std::string_view body,
            bool head = false) {
  Headers(conn, status, reason, contentType, body.size());
  if (!head) mg_write(conn, body.data(), body.size());
}

std::string Peer(const mg_connection* conn) {
  const mg_request_info* info = mg_get_request_info(conn);
  return info && info->remote_addr[0] ? info->remote_addr : "an unknown address";
}

// Sent to a page for a message the server turned away; the page shows it.
std::string RefusalMessage(const std::string& why) {
  return nlohmann::json{{"type", "error"}, {"error", why}}.dump();
}

bool IsIpLiteralOrLocalhost(std::string_view host) {
  if (host == "localhost") return true;
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
    in6_addr v6;
    return inet_pton(AF_INET6, std::string(host.substr(1, host.size() - 2)).c_str(), &v6) == 1;
  }
  in_addr v4;
  return inet_pton(AF_INET, std::string(host).c_str(), &v4) == 1;
}

}  // namespace

struct RemoteServer::Client {
  uint64_t id = 0;
  std::mutex writeMutex;         // held while writing, and by the close handler
  mg_connection* conn = nullptr;  // null once closed
  std::deque<std::string> outbox;  // under clientsMutex_
  size_t queuedBytes = 0;
  // Assembling a message sent in several frames (server thread of this socket only).
  std::string partial;
  bool partialTooLarge = false;
  // Times of the last kMaxMessagesPerSecond messages taken, oldest first.
  std::deque<Clock::time_point> recent;
};

RemoteServer::RemoteServer() { mg_init_library(0); }

RemoteServer::~RemoteServer() {
  Stop();
  FinishStop();
  mg_exit_library();
}

bool RemoteServer::TokenMatches(std::string_view given, std::string_view token) {
  if (token.empty() || given.size() != token.size()) return false;
  return sodium_memcmp(given.data(), token.data(), token.size()) == 0;
}

bool RemoteServer::OriginAllowed(const char* origin, const char* host) {
  if (!origin || !host || !*host) return false;
  const std::string_view hostPort(host);
  if (std::string_view(origin) != "http://" + std::string(hostPort)) return false;
  std::string_view name = hostPort;
  const size_t colon = name.rfind(':');
  if (colon != std::string_view::npos && name.find(']', colon) == std::string_view::npos) name = name.substr(0, colon);
  return IsIpLiteralOrLocalhost(name);
}

bool RemoteServer::Start(const Config& config, std::string* error) {
  if (context_) return true;
  FinishStop();  // the last server's port and threads are free again
  if (config.token.empty()) {
    if (error) *error = "no token";
    return false;
  }
  in_addr v4;
  if (inet_pton(AF_INET, config.bind.c_str(), &v4) != 1) {
    if (error) *error = "'" + config.bind + "' is not an IPv4 address";
    return false;
  }
  config_ = config;
  const std::string ports = config.bind + ":" + std::to_string(config.port);
  // Each open page holds one worker for its socket; the rest serve the page and its assets.
  const char* options[] = {"listening_ports", ports.c_str(),
                           "num_threads", "16",
                           "request_timeout_ms", "10000",
                           "enable_keep_alive", "yes",
                           "max_request_size", "16384",
                           "enable_directory_listing", "no",
                           nullptr};
  mg_callbacks callbacks;
  std::memset(&callbacks, 0, sizeof callbacks);
  callbacks.log_message = &RemoteServer::OnLogMessage;
  {
    std::lock_guard<std::mutex> lock(clientsMutex_);
    stopping_ = false;
  }
  {
    std::lock_guard<std::mutex> lock(inboundMutex_);
    accepting_ = true;
  }
  context_ = mg_start(&callbacks, this, options);
  if (!context_) {
    if (error) *error = "cannot listen on " + ports;
    return false;
  }
  mg_server_port listening[1];
  port_ = mg_get_server_ports(context_, 1, listening) >= 1 ? listening[0].port : config.port;
  mg_set_request_handler(context_, "/", &RemoteServer::OnHttp, this);
  mg_set_websocket_handler(context_, "/*/ws$", &RemoteServer::OnSocketConnect, &RemoteServer::OnSocketReady,
                           &RemoteServer::OnSocketData, &RemoteServer::OnSocketClose, this);
  sender_ = std::thread([this] { SendLoop(); });
  return true;
}

void RemoteServer::Stop() {
  if (!context_) return;
  // The server's own stop waits for its listening thread's next wake-up, up to two seconds: that
  // runs on a thread of its own, so the frame that switches the server off goes on at once. The
  // object and its threads stay until that thread is joined, by the next Start or the destructor.
  mg_context* context = context_;
  context_ = nullptr;
  {
    // Nothing of the old server reaches the main thread any more, queued or still to come.
    std::lock_guard<std::mutex> lock(inboundMutex_);
    accepting_ = false;
    inbound_.clear();
    inboundCount_.store(0, std::memory_order_release);
  }
  stopperRunning_.store(true, std::memory_order_release);
  stopper_ = std::thread([this, context] {
    mg_stop(context);  // closes every socket (their close handlers run) and joins the workers
    {
      std::lock_guard<std::mutex> lock(clientsMutex_);
      stopping_ = true;
    }
    sendWake_.notify_all();
    if (sender_.joinable()) sender_.join();
    {
      std::lock_guard<std::mutex> lock(clientsMutex_);
      clients_.clear();
    }
    stopperRunning_.store(false, std::memory_order_release);
  });
}

void RemoteServer::FinishStop() {
  if (stopper_.joinable()) stopper_.join();
}

void RemoteServer::Push(RemoteInbound item) {
  std::lock_guard<std::mutex> lock(inboundMutex_);
  if (!accepting_) return;
  inbound_.push_back(std::move(item));
  inboundCount_.store(inbound_.size(), std::memory_order_release);
}

void RemoteServer::TakeInbound(std::vector<RemoteInbound>& out) {
  out.clear();
  std::lock_guard<std::mutex> lock(inboundMutex_);
  out.swap(inbound_);
  inboundCount_.store(0, std::memory_order_release);
}

void RemoteServer::Send(uint64_t client, std::string message) {
  {
    std::lock_guard<std::mutex> lock(clientsMutex_);
    const auto it = clients_.find(client);
    if (it == clients_.end()) return;
    Client& c = *it->second;
    if (c.queuedBytes + message.size() > kMaxQueuedBytes) return;
    c.queuedBytes += message.size();
    c.outbox.push_back(std::move(message));
  }
  sendWake_.notify_one();
}

void RemoteServer::SendLoop() {
  std::vector<std::pair<std::shared_ptr<Client>, std::deque<std::string>>> batch;
  for (;;) {
    batch.clear();
    {
      std::unique_lock<std::mutex> lock(clientsMutex_);
      sendWake_.wait(lock, [&] {
        if (stopping_) return true;
        for (const auto& [id, client] : clients_) {
          if (!client->outbox.empty()) return true;
        }
        return false;
      });
      if (stopping_) return;
      for (auto& [id, client] : clients_) {
        if (client->outbox.empty()) continue;
        client->queuedBytes = 0;
        batch.emplace_back(client, std::move(client->outbox));
        client->outbox.clear();
      }
    }
    for (auto& [client, messages] : batch) {
      std::lock_guard<std::mutex> write(client->writeMutex);
      for (const std::string& m : messages) {
        if (!client->conn || mg_websocket_write(client->conn, MG_WEBSOCKET_OPCODE_TEXT, m.data(), m.size()) <= 0) break;
      }
    }
  }
}

void RemoteServer::Refuse(const mg_connection* conn, const std::string& what) {
  Push({RemoteInbound::Kind::Refused, 0, what + " from " + Peer(conn)});
}

int RemoteServer::OnHttp(mg_connection* conn, void* selfPointer) {
  auto& self = *static_cast<RemoteServer*>(selfPointer);
  const mg_request_info* info = mg_get_request_info(conn);
  const std::string_view method = info->request_method ? info->request_method : "";
  const bool head = method == "HEAD";
  std::string_view token, rest;
  bool hasSlash = false;
  SplitPath(info->local_uri ? info->local_uri : "", token, rest, hasSlash);
  if (!TokenMatches(token, self.config_.token)) {
    self.Refuse(conn, "Remote console: refused " + std::string(method) + " (wrong or missing token)");
    Answer(conn, 403, "Forbidden", "text/html; charset=utf-8", RemotePage::kRefusal, head);
    return 403;
  }
  if (method != "GET" && !head) {
    Answer(conn, 405, "Method Not Allowed", "text/plain; charset=utf-8", "GET only\n", head);
    return 405;
  }
  if (!hasSlash) {
    // "/<token>" -> "/<token>/": the page's assets are relative to it.
    Headers(conn, 303, "See Other", "text/plain; charset=utf-8", 0,
            ("Location: /" + std::string(token) + "/\r\n").c_str());
    return 303;
  }
  const RemotePageAsset* asset = RemotePage::Find(rest);
  if (!asset) {
    Answer(conn, 404, "Not Found", "text/plain; charset=utf-8", "no such page\n", head);
    return 404;
  }
  Answer(conn, 200, "OK", asset->contentType, asset->body, head);
  return 200;
}

int RemoteServer::OnSocketConnect(const mg_connection* conn, void* selfPointer) {
  auto& self = *static_cast<RemoteServer*>(selfPointer);
  const mg_request_info* info = mg_get_request_info(conn);
  std::string_view token, rest;
  bool hasSlash = false;
  SplitPath(info->local_uri ? info->local_uri : "", token, rest, hasSlash);
  if (!TokenMatches(token, self.config_.token)) {
    self.Refuse(conn, "Remote console: refused a socket (wrong or missing token)");
    return 1;
  }
  if (!OriginAllowed(mg_get_header(conn, "Origin"), mg_get_header(conn, "Host"))) {
    self.Refuse(conn, "Remote console: refused a socket from another origin");
    return 1;
  }
  return 0;
}

void RemoteServer::OnSocketReady(mg_connection* conn, void* selfPointer) {
  auto& self = *static_cast<RemoteServer*>(selfPointer);
  auto client = std::make_shared<Client>();
  client->conn = conn;
  {
    std::lock_guard<std::mutex> lock(self.clientsMutex_);
    client->id = self.nextClient_++;
    self.clients_.emplace(client->id, client);
  }
  mg_set_user_connection_data(conn, client.get());
  self.Push({RemoteInbound::Kind::Connected, client->id, Peer(conn)});
}

bool RemoteServer::Admit(Client& client, size_t length, std::string& refusal) {
  if (length > RemoteProtocol::kMaxMessageBytes) {
    refusal = "message over 64 KiB refused";
    return false;
  }
  const Clock::time_point now = Clock::now();
  while (!client.recent.empty() && now - client.recent.front() >= std::chrono::seconds(1)) client.recent.pop_front();
  if (client.recent.size() >= size_t(kMaxMessagesPerSecond)) {
    refusal = "more than 100 messages a second: message refused";
    return false;
  }
  client.recent.push_back(now);
  return true;
}

int RemoteServer::OnSocketData(mg_connection* conn, int bits, char* data, size_t length, void* selfPointer) {
  auto& self = *static_cast<RemoteServer*>(selfPointer);
  auto* client = static_cast<Client*>(mg_get_user_connection_data(conn));
  if (!client) return 0;
  const int opcode = bits & 0x0f;
  const bool final = (bits & 0x80) != 0;
  if (opcode == MG_WEBSOCKET_OPCODE_CONNECTION_CLOSE) return 0;
  if (opcode == MG_WEBSOCKET_OPCODE_PING || opcode == MG_WEBSOCKET_OPCODE_PONG) return 1;
  if (opcode == MG_WEBSOCKET_OPCODE_BINARY) {
    self.Send(client->id, RefusalMessage("binary messages are not understood"));
    return 1;
  }
  if (opcode == MG_WEBSOCKET_OPCODE_TEXT) {
    client->partial.clear();
    client->partialTooLarge = false;
  }
  // Fragments are gathered up to the limit; past it the rest of the message is skipped.
  if (!client->partialTooLarge) {
    if (client->partial.size() + length > RemoteProtocol::kMaxMessageBytes) {
      client->partialTooLarge = true;
      client->partial.clear();
    } else {
      client->partial.append(data, length);
    }
  }
  if (!final) return 1;
  std::string refusal;
  const size_t total = client->partialTooLarge ? RemoteProtocol::kMaxMessageBytes + 1 : client->partial.size();
  if (!self.Admit(*client, total, refusal)) {
    self.Send(client->id, RefusalMessage(refusal));
  } else {
    self.Push({RemoteInbound::Kind::Message, client->id, std::move(client->partial)});
  }
  client->partial = std::string();
  client->partialTooLarge = false;
  return 1;
}

void RemoteServer::OnSocketClose(const mg_connection* conn, void* selfPointer) {
  auto& self = *static_cast<RemoteServer*>(selfPointer);
  auto* raw = static_cast<Client*>(mg_get_user_connection_data(conn));
  if (!raw) return;
  std::shared_ptr<Client> client;
  {
    std::lock_guard<std::mutex> lock(self.clientsMutex_);
    const auto it = self.clients_.find(raw->id);
    if (it == self.clients_.end()) return;
    client = it->second;
    self.clients_.erase(it);
  }
  {
    std::lock_guard<std::mutex> write(client->writeMutex);
    client->conn = nullptr;
  }
  self.Push({RemoteInbound::Kind::Closed, client->id, {}});
}

int RemoteServer::OnLogMessage(const mg_connection*, const char*) {
  // The server's own complaints (a client that hung up mid-request) are not the game's business.
  return 1;
}
