#include <gtest/gtest.h>

#include <string>

#include "console/remote/RemoteArchive.h"
#include "console/remote/RemoteProtocol.h"
#include "console/remote/RemoteServer.h"
#include "engine/core/Types.h"

namespace {

using nlohmann::json;

TEST(RemoteProtocol, ParsesOnlyWellFormedRequests) {
  const struct {
    const char* text;
    bool ok;
    const char* error;  // a part of the error
  } cases[] = {
      {R"({"id":1,"op":"get","group":"Wave","item":"speed"})", true, ""},
      {R"({"op":"list"})", true, ""},
      {R"({"id":2,"op":"set","group":"G","item":"i","value":[1,2,3]})", true, ""},
      {R"({"id":3,"op":"command","line":"time scale 0.5"})", true, ""},
      {R"({"op":"console","open":true})", true, ""},
      {R"({"op":"console","open":true,"tab":"System Info"})", true, ""},
      {R"({"op":"console","open":true,"tab":5})", false, "\"tab\" must be text"},
      {"", false, "one JSON object"},
      {"[1,2]", false, "one JSON object"},
      {R"({"op":"get","group":"G"})", false, "\"item\" must be text"},
      {R"({"op":"get","group":3,"item":"i"})", false, "\"group\" must be text"},
      {R"({"op":"set","group":"G","item":"i"})", false, "needs a \"value\""},
      {R"({"op":"read-file","path":"/etc/passwd"})", false, "unknown op"},
      {R"({"id":-4,"op":"list"})", false, "negative"},
      {R"({"id":1.5,"op":"list"})", false, "whole number"},
      {R"({"id":18446744073709551615,"op":"list"})", false, "negative"},
      {R"({"op":"pin","pin":"yes"})", false, "true or false"},
      {R"({"id":1,"op":"get","group":"G","item":"i")", false, "one JSON object"},
  };
  for (const auto& c : cases) {
    RemoteRequest request;
    std::string error;
    EXPECT_EQ(RemoteProtocol::Parse(c.text, request, error), c.ok) << c.text;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " -> " << error;
  }
  RemoteRequest request;
  std::string error;
  const std::string longLine = R"({"op":"command","line":")" + std::string(5000, 'x') + R"("})";
  EXPECT_FALSE(RemoteProtocol::Parse(longLine, request, error));
  EXPECT_FALSE(RemoteProtocol::Parse(std::string(RemoteProtocol::kMaxMessageBytes + 1, ' '), request, error));
  EXPECT_EQ(error, "message over 64 KiB");
}

TEST(RemoteProtocol, ValuesConvertByTheItemsType) {
  const DebugRange none;
  const struct {
    std::type_index type;
    json in;
    bool ok;
    DebugValue expected;
  } cases[] = {
      {typeid(float), 2.5, true, 2.5f},
      {typeid(float), "2.5", false, {}},
      {typeid(float), 1e300, false, {}},
      {typeid(int), 7, true, 7},
      {typeid(int), 7.0, true, 7},
      {typeid(int), 7.5, false, {}},
      {typeid(int), 3e9, false, {}},
      {typeid(bool), true, true, true},
      {typeid(bool), 1, false, {}},
      {typeid(std::string), "hi", true, std::string("hi")},
      {typeid(engine::Color), {1, 0, 0, 0.5}, true, engine::Color{1, 0, 0, 0.5f}},
      {typeid(engine::Color), {1, 0, 0}, false, {}},
      {typeid(engine::Vector2), {1, 2}, true, engine::Vector2(1, 2)},
      {typeid(engine::Vector3), {1, 2, "3"}, false, {}},
      {typeid(JoystickData), {0.5, -1}, true, JoystickData{{0.5f, -1}}},
      {typeid(ZoomSliderData), -0.25, true, ZoomSliderData{-0.25f}},
      {typeid(DebugAction), nullptr, false, {}},
  };
  for (const auto& c : cases) {
    DebugValue out;
    std::string error;
    EXPECT_EQ(RemoteProtocol::FromJson(c.type, c.in, none, out, error), c.ok) << c.in.dump();
    if (!c.ok) continue;
    EXPECT_EQ(out, c.expected) << c.in.dump();
    EXPECT_EQ(RemoteProtocol::ToJson(out), c.in.is_number_float() && c.type == typeid(int) ? json(7) : c.in);
  }
  // A ranged number is held within its range, as the in-game panel holds it.
  DebugValue out;
  std::string error;
  ASSERT_TRUE(RemoteProtocol::FromJson(typeid(int), 50, DebugRange{0, 10, 1}, out, error));
  EXPECT_EQ(out, DebugValue(10));
  EXPECT_EQ(RemoteProtocol::ToJson(DebugValue(std::numeric_limits<float>::quiet_NaN())), json(nullptr));
}

TEST(RemoteServer, OriginMustBeThisServerByAddress) {
  const struct {
    const char* origin;
    const char* host;
    bool ok;
  } cases[] = {
      {"http://127.0.0.1:7760", "127.0.0.1:7760", true},
      {"http://localhost:7760", "localhost:7760", true},
      {"http://192.168.1.20:7760", "192.168.1.20:7760", true},
      {"http://127.0.0.1:7761", "127.0.0.1:7760", false},
      {"https://127.0.0.1:7760", "127.0.0.1:7760", false},
      {"http://evil.example:7760", "evil.example:7760", false},  // a name someone could point at us
      {"null", "127.0.0.1:7760", false},
      {nullptr, "127.0.0.1:7760", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RemoteServer::OriginAllowed(c.origin, c.host), c.ok) << (c.origin ? c.origin : "(none)");
  }
  EXPECT_TRUE(RemoteServer::TokenMatches("abc", "abc"));
  EXPECT_FALSE(RemoteServer::TokenMatches("abd", "abc"));
  EXPECT_FALSE(RemoteServer::TokenMatches("", ""));
  EXPECT_FALSE(RemoteServer::TokenMatches("ab", "abc"));
}

TEST(RemoteArchive, WritesUstarEntriesInBlocks) {
  RemoteArchive archive;
  archive.AddFolder("report");
  archive.AddFile("report/log.txt", "hello");
  const std::string tar = archive.Finish();
  ASSERT_EQ(tar.size(), 512u * 5);  // folder header, file header, one data block, two closing blocks
  EXPECT_EQ(tar.substr(0, 7), "report/");
  EXPECT_EQ(tar[156], '5');
  EXPECT_EQ(tar.substr(512, 14), "report/log.txt");
  EXPECT_EQ(tar.substr(512 + 124, 11), "00000000005");
  EXPECT_EQ(tar.substr(512 + 257, 5), "ustar");
  EXPECT_EQ(tar.substr(1024, 5), "hello");
  // The checksum covers the header with its own field read as spaces.
  unsigned sum = 0;
  for (int i = 0; i < 512; ++i) sum += (i >= 148 && i < 156) ? ' ' : static_cast<unsigned char>(tar[512 + i]);
  EXPECT_EQ(std::stoul(tar.substr(512 + 148, 6), nullptr, 8), sum);
}

}  // namespace
