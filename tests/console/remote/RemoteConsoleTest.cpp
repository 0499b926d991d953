#include <gtest/gtest.h>

#include <sodium.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "PageClient.h"
#include "console/core/DebugConsole.h"
#include "console/core/Debuggable.h"
#include "console/core/ReflectionCore.h"
#include "console/remote/RemoteConsole.h"
#include "engine/core/Engine.h"
#include "engine/core/LogHistory.h"

// A marked component standing in for the game's: the page reaches it only through the registry.
class Gauge : public engine::Component {
 public:
  float level = 2;
  int notches = 3;
  bool lit = true;
  std::string caption = "gauge";
  engine::Color tint{1, 0.5f, 0, 1};
  engine::Vector3 place{1, 2, 3};
  float levelSeenInUpdate = 0;
  void Update() override { levelSeenInUpdate = level; }
};
DEBUGGABLE_TYPE(Gauge, DEBUGGABLE_FIELD_RANGE(level, 0, 10, 0, "Gauge"), DEBUGGABLE_FIELD(notches, "Gauge"),
                DEBUGGABLE_FIELD(lit, "Gauge"), DEBUGGABLE_FIELD(caption, "Gauge"), DEBUGGABLE_FIELD(tint, "Gauge"),
                DEBUGGABLE_FIELD(place, "Gauge"))

namespace {

using nlohmann::json;

class RemoteConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    engine::LogHistory::ResetForTesting();
    DebugConsole::ClearForTests();
    ReflectionCore::LoadDebuggableData({{"gauge_module", {DebuggableTypeOf<Gauge>()}}});
    gauge = engine::GameObject::Create("Gauge")->AddComponent<Gauge>();
    std::string error;
    ASSERT_TRUE(remote.Start(0, "127.0.0.1", &error)) << error;
    port = remote.Port();
  }
  void TearDown() override {
    remote.Stop();
    DebugConsole::ClearForTests();
    engine::Log::SetEcho(true);
  }
  void Frame() { runtime.Step(1.0f / 60); }
  // A page that is connected and welcomed.
  std::unique_ptr<PageClient> Open() {
    auto page = std::make_unique<PageClient>(port, remote.Token());
    EXPECT_TRUE(page->Connected()) << page->Error();
    EXPECT_FALSE(page->WaitFor([](const json& m) { return m.value("type", "") == "hello"; }, [&] { Frame(); }).is_null());
    return page;
  }
  json Ask(PageClient& page, json request) {
    const int64_t id = next++;
    request["id"] = id;
    page.Send(request);
    return page.WaitForReply(id, [&] { Frame(); });
  }

  engine::Runtime runtime;
  RemoteConsole remote{runtime};
  Gauge* gauge = nullptr;
  int port = 0;
  int64_t next = 1;
};

bool LogHolds(const std::string& text) {
  for (size_t i = 0; i < engine::LogHistory::Count(); ++i) {
    if (engine::LogHistory::At(i).text.find(text) != std::string::npos) return true;
  }
  return false;
}

TEST_F(RemoteConsoleTest, RequestsWithoutTheTokenAreRefusedAndLogged) {
  const std::string token = remote.Token();
  std::string wrong = token;
  wrong[0] = wrong[0] == 'a' ? 'b' : 'a';
  std::string body;
  EXPECT_EQ(HttpStatus(port, "/" + wrong + "/", &body), 403);
  EXPECT_NE(body.find("Refused"), std::string::npos);
  EXPECT_EQ(HttpStatus(port, "/"), 403);
  EXPECT_EQ(HttpStatus(port, "/page.js"), 403);
  EXPECT_EQ(HttpStatus(port, "/" + token.substr(0, 31) + "/"), 403);
  EXPECT_EQ(HttpStatus(port, "/" + token + "/"), 200);
  EXPECT_EQ(HttpStatus(port, "/" + token + "/page.js"), 200);
  EXPECT_EQ(HttpStatus(port, "/" + token + "/settings.db"), 404);

  EXPECT_FALSE(PageClient(port, wrong).Connected());
  EXPECT_FALSE(PageClient(port, token, "http://evil.example").Connected());
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_TRUE(LogHolds("refused GET (wrong or missing token)"));
  EXPECT_TRUE(LogHolds("refused a socket (wrong or missing token)"));
  EXPECT_TRUE(LogHolds("refused a socket from another origin"));
  EXPECT_EQ(remote.PageCount(), 0u);
}

TEST_F(RemoteConsoleTest, GetReturnsTheTypedValue) {
  auto page = Open();
  const struct {
    const char* item;
    const char* type;
    json value;
  } cases[] = {
      {"level", "float", 2.0},
      {"notches", "int", 3},
      {"lit", "bool", true},
      {"caption", "text", "gauge"},
      {"tint", "color", json::array({1.0, 0.5, 0.0, 1.0})},
      {"place", "vector3", json::array({1.0, 2.0, 3.0})},
  };
  for (const auto& c : cases) {
    const json reply = Ask(*page, {{"op", "get"}, {"group", "Gauge"}, {"item", c.item}});
    EXPECT_TRUE(reply.value("ok", false)) << c.item << ": " << reply.dump();
    EXPECT_EQ(reply["valueType"], c.type) << c.item;
    EXPECT_EQ(reply["value"], c.value) << c.item;
  }
  const json missing = Ask(*page, {{"op", "get"}, {"group", "Gauge"}, {"item", "nothing"}});
  EXPECT_FALSE(missing.value("ok", true));
}

TEST_F(RemoteConsoleTest, ASetReachesTheMemberOnTheNextFrame) {
  auto page = Open();
  page->Send({{"id", 99}, {"op", "set"}, {"group", "Gauge"}, {"item", "level"}, {"value", 7.5}});
  // Nothing touches the member off the main thread: until a frame drains the queue it keeps its value.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FLOAT_EQ(gauge->level, 2.0f);
  const json reply = page->WaitForReply(99, [&] { Frame(); });
  ASSERT_TRUE(reply.value("ok", false)) << reply.dump();
  EXPECT_FLOAT_EQ(gauge->level, 7.5f);
  // The same frame's updates already saw it: it was set before them.
  EXPECT_FLOAT_EQ(gauge->levelSeenInUpdate, 7.5f);

  // Held within the mark's range, and refused when the type does not fit.
  EXPECT_EQ(Ask(*page, {{"op", "set"}, {"group", "Gauge"}, {"item", "level"}, {"value", 99}})["value"], 10.0);
  EXPECT_FALSE(Ask(*page, {{"op", "set"}, {"group", "Gauge"}, {"item", "level"}, {"value", "high"}}).value("ok", true));
  EXPECT_FLOAT_EQ(gauge->level, 10.0f);
  EXPECT_TRUE(Ask(*page, {{"op", "set"}, {"group", "Gauge"}, {"item", "tint"}, {"value", {0, 1, 0, 0.5}}}).value("ok", false));
  EXPECT_EQ(gauge->tint, (engine::Color{0, 1, 0, 0.5f}));

  // Other pages see the change in the value stream.
  const json change = page->WaitFor([](const json& m) { return m.value("type", "") == "values"; }, [&] { Frame(); });
  EXPECT_FALSE(change.is_null());
}

TEST_F(RemoteConsoleTest, AnOversizedMessageIsRefusedAndEveryConnectionSurvives) {
  auto first = Open();
  auto second = Open();
  first->SendText(std::string(70 * 1024, ' '));
  const json refusal =
      first->WaitFor([](const json& m) { return m.value("type", "") == "error"; }, [&] { Frame(); });
  ASSERT_FALSE(refusal.is_null());
  EXPECT_NE(refusal["error"].get<std::string>().find("64 KiB"), std::string::npos);
  for (PageClient* page : {first.get(), second.get()}) {
    EXPECT_EQ(Ask(*page, {{"op", "get"}, {"group", "Gauge"}, {"item", "notches"}})["value"], 3);
  }
  EXPECT_EQ(remote.PageCount(), 2u);
}

TEST_F(RemoteConsoleTest, MoreThanAHundredMessagesASecondAreRefused) {
  auto page = Open();
  for (int i = 0; i < 150; ++i) page->Send({{"id", 1000 + i}, {"op", "get"}, {"group", "Gauge"}, {"item", "lit"}});
  int replies = 0, refusals = 0;
  const auto count = [&] {
    replies = refusals = 0;
    for (const json& m : page->Messages()) {
      replies += m.value("type", "") == "reply";
      refusals += m.value("type", "") == "error" && m["error"].get<std::string>().find("100 messages") != std::string::npos;
    }
    return replies + refusals;
  };
  for (int i = 0; i < 5000 && count() < 150; ++i) {
    Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // Sent in a burst of microseconds: the first hundred are answered, the rest refused.
  EXPECT_EQ(replies, 100);
  EXPECT_EQ(refusals, 50);
}

TEST_F(RemoteConsoleTest, LogLinesArriveInOrderWithNoneLostBelowTheRingsCapacity) {
  engine::Log::Info("before the page");
  auto page = Open();
  const size_t lines = engine::LogHistory::kCapacity - 200;
  for (size_t i = 0; i < lines; ++i) engine::Log::Info("line " + std::to_string(i));
  const std::string last = "line " + std::to_string(lines - 1);
  const auto hasLast = [&](const json& m) {
    if (m.value("type", "") != "logs") return false;
    for (const json& e : m["entries"]) {
      if (e["text"] == last) return true;
    }
    return false;
  };
  ASSERT_FALSE(page->WaitFor(hasLast, [&] { Frame(); }).is_null());
  std::vector<std::string> texts;
  uint64_t previous = 0;
  for (const json& m : page->Messages()) {
    if (m.value("type", "") != "logs") continue;
    EXPECT_EQ(m["dropped"], 0);
    for (const json& e : m["entries"]) {
      const uint64_t seq = e["seq"];
      if (previous) {
        EXPECT_EQ(seq, previous + 1);
      }
      previous = seq;
      texts.push_back(e["text"]);
    }
  }
  // The page's first message holds what was logged before it opened.
  const auto before = std::find(texts.begin(), texts.end(), "before the page");
  ASSERT_NE(before, texts.end());
  size_t next = 0;
  for (const std::string& t : std::vector<std::string>(before, texts.end())) {
    if (t == "line " + std::to_string(next)) ++next;
  }
  EXPECT_EQ(next, lines);
}

TEST_F(RemoteConsoleTest, ABugReportArrivesAsOneArchiveOfTheReportFolder) {
  char pattern[] = "/tmp/tidebreak-remote-report-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string before = engine::Application::PersistentDataPath();
  engine::Application::SetPersistentDataPath(pattern);
  engine::Log::Info("a line for the report");
  auto page = Open();
  const json reply = Ask(*page, {{"op", "bugreport"}});
  engine::Application::SetPersistentDataPath(before);
  ASSERT_TRUE(reply.value("ok", false)) << reply.dump();
  const std::string name = reply["name"];
  EXPECT_EQ(name.rfind("report-", 0), 0u);
  EXPECT_EQ(name.substr(name.size() - 4), ".tar");
  const std::string base64 = reply["data"];
  std::string tar(base64.size(), '\0');
  size_t length = 0;
  ASSERT_EQ(sodium_base642bin(reinterpret_cast<unsigned char*>(tar.data()), tar.size(), base64.data(), base64.size(),
                              nullptr, &length, nullptr, sodium_base64_VARIANT_ORIGINAL),
            0);
  tar.resize(length);
  const std::string folder = name.substr(0, name.size() - 4);
  EXPECT_EQ(tar.substr(0, folder.size() + 1), folder + "/");
  EXPECT_NE(tar.find(folder + "/log.txt"), std::string::npos);
  EXPECT_NE(tar.find("a line for the report"), std::string::npos);
  std::filesystem::remove_all(pattern);
}

TEST_F(RemoteConsoleTest, AServerSwitchedOffAndOnKeepsItsAddressSoPagesReconnect) {
  const std::string address = remote.Address();
  {
    auto page = Open();
    EXPECT_EQ(remote.PageCount(), 1u);
  }
  remote.Stop();
  EXPECT_EQ(remote.Address(), "");
  EXPECT_EQ(remote.PageCount(), 0u);
  std::string error;
  ASSERT_TRUE(remote.Start(port, "127.0.0.1", &error)) << error;
  EXPECT_EQ(remote.Address(), address);
  auto again = Open();
  EXPECT_EQ(Ask(*again, {{"op", "get"}, {"group", "Gauge"}, {"item", "notches"}})["value"], 3);
}

// Switched off, the server is off at once while its sockets close behind the frame; once that
// stop has run its course its port is free and none of its threads is left.
TEST_F(RemoteConsoleTest, AServerSwitchedOffWindsDownWithoutLeavingAThread) {
  const auto threads = [] {
    size_t n = 0;
    for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task")) ++n;
    return n;
  };
  remote.Stop();
  remote.FinishStop();
  const size_t before = threads();
  std::string error;
  ASSERT_TRUE(remote.Start(port, "127.0.0.1", &error)) << error;
  {
    auto page = Open();
    ASSERT_EQ(remote.PageCount(), 1u);
    EXPECT_GT(threads(), before);
    remote.Stop();
    EXPECT_FALSE(remote.IsRunning());
    EXPECT_EQ(remote.Address(), "");
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(remote.PageCount(), 0u) << "nothing of the stopping server reaches the game";
  }
  remote.FinishStop();
  EXPECT_EQ(threads(), before);
  PageClient refused(port, remote.Token());
  EXPECT_FALSE(refused.Connected()) << "the port still answers";
}

TEST_F(RemoteConsoleTest, CommandsRunOnTheConsolesCommandLine) {
  auto page = Open();
  const json help = Ask(*page, {{"op", "complete"}, {"line", "nothing-matches-this"}});
  EXPECT_TRUE(help.value("ok", false));
  EXPECT_TRUE(help["candidates"].empty());
  const json unknown = Ask(*page, {{"op", "command"}, {"line", "no-such-command"}});
  EXPECT_FALSE(unknown.value("ok", true));
  EXPECT_TRUE(LogHolds("> no-such-command"));
}

}  // namespace
