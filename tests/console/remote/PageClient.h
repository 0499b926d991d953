#pragma once

#include <civetweb.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

// A page of the remote console as a test sees it: a real WebSocket client on loopback that
// collects every message the game sends.
class PageClient {
 public:
  PageClient(int port, const std::string& token, const std::string& origin = "") {
    char error[256] = "";
    const std::string path = "/" + token + "/ws";
    // This client names the host without the port in its Host header; a page's Origin matches it.
    const std::string from = origin.empty() ? "http://127.0.0.1" : origin;
    conn_ = mg_connect_websocket_client("127.0.0.1", port, 0, error, sizeof error, path.c_str(), from.c_str(), &OnData,
                                        &OnClose, this);
    error_ = error;
  }
  ~PageClient() {
    if (conn_) mg_close_connection(conn_);
  }
  PageClient(const PageClient&) = delete;
  PageClient& operator=(const PageClient&) = delete;

  bool Connected() const { return conn_ != nullptr; }
  const std::string& Error() const { return error_; }

  void SendText(const std::string& text) {
    mg_websocket_client_write(conn_, MG_WEBSOCKET_OPCODE_TEXT, text.data(), text.size());
  }
  void Send(const nlohmann::json& message) { SendText(message.dump()); }

  // Every message received so far, oldest first, parsed.
  std::deque<nlohmann::json> Messages() {
    std::lock_guard<std::mutex> lock(mutex_);
    return messages_;
  }
  // The first message matching `match`, stepping the game (`step`) between looks; null when none
  // came within the bound.
  nlohmann::json WaitFor(const std::function<bool(const nlohmann::json&)>& match, const std::function<void()>& step) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < until) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const nlohmann::json& m : messages_) {
          if (match(m)) return m;
        }
      }
      step();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return nullptr;
  }
  nlohmann::json WaitForReply(int64_t id, const std::function<void()>& step) {
    return WaitFor([id](const nlohmann::json& m) { return m.value("type", "") == "reply" && m.value("id", -1) == id; },
                   step);
  }

 private:
  static int OnData(mg_connection*, int bits, char* data, size_t length, void* self) {
    auto& client = *static_cast<PageClient*>(self);
    if ((bits & 0x0f) != MG_WEBSOCKET_OPCODE_TEXT) return 1;
    std::lock_guard<std::mutex> lock(client.mutex_);
    client.messages_.push_back(nlohmann::json::parse(std::string(data, length), nullptr, false));
    return 1;
  }
  static void OnClose(const mg_connection*, void*) {}

  mg_connection* conn_ = nullptr;
  std::string error_;
  std::mutex mutex_;
  std::deque<nlohmann::json> messages_;
};

// One HTTP GET on loopback; the status code, or 0 when nothing answered.
inline int HttpStatus(int port, const std::string& path, std::string* body = nullptr) {
  char error[256] = "";
  mg_connection* conn =
      mg_download("127.0.0.1", port, 0, error, sizeof error, "GET %s HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n", path.c_str());
  if (!conn) return 0;
  const int status = mg_get_response_info(conn)->status_code;
  if (body) {
    char buffer[4096];
    for (int n; (n = mg_read(conn, buffer, sizeof buffer)) > 0;) body->append(buffer, size_t(n));
  }
  mg_close_connection(conn);
  return status;
}
