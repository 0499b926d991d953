#include <gtest/gtest.h>

#include <string>

#include "console/core/KeyedHash.h"
#include "console/core/SystemInfo.h"
#include "engine/input/DeviceInfo.h"

namespace {

TEST(KeyedHash, MatchesPublishedDigests) {
  EXPECT_EQ(KeyedHash::Hex(KeyedHash::Sha256("")), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  // The message is 56 bytes long. With the padding byte and the 8-byte length it needs 65 bytes,
  // one more than a block, so this covers padding that spills into a second block.
  EXPECT_EQ(KeyedHash::Hex(KeyedHash::Sha256("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")),
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
  EXPECT_EQ(KeyedHash::Hex(KeyedHash::HmacSha256("Jefe", "what do ya want for nothing?")),
            "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
  // A key longer than a block is hashed first.
  EXPECT_EQ(KeyedHash::Hex(KeyedHash::HmacSha256(std::string(131, '\xaa'),
                                                 "Test Using Larger Than Block-Size Key - Hash Key First")),
            "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54");
}

TEST(KeyedHash, RandomTokensAreHexOfTheAskedLengthAndNeverRepeat) {
  const std::string a = KeyedHash::RandomToken(16), b = KeyedHash::RandomToken(16);
  EXPECT_EQ(a.size(), 32u);
  EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_NE(a, b);
  EXPECT_NE(a, std::string(32, '0'));
}

TEST(SystemInfoLines, TheIdLineShowsAStableAppSpecificIdentifierInTheLineLayout) {
  engine::DeviceInfo device;
  device.deviceModel = "Board X";
  device.deviceUniqueIdentifier = "4c4c4544004e3510804cb4c04f4d3332";
  device.graphicsMultiThreaded = false;
  device.graphicsMemoryMegabytes = 512;
  device.graphicsShaderLevel = 45;
  const auto lines = SystemInfo::Lines(device, "key-a");
  // The fixed indexes below rely on this count, so the test stops here if a line is added or
  // removed.
  ASSERT_EQ(lines.size(), 13u);
  EXPECT_TRUE(lines[0].header);
  EXPECT_TRUE(lines[5].header);
  EXPECT_EQ(lines[1].text, "Model : Board X");
  EXPECT_EQ(lines[10].text, "Memory : 512");
  EXPECT_EQ(lines[11].text, "Multithreaded : False");
  EXPECT_EQ(lines[12].text, "Shader Level : 45");

  const std::string id = lines[4].text;
  EXPECT_EQ(id, "ID : " + KeyedHash::AppSpecificId("key-a", device.deviceUniqueIdentifier));
  // The prefix "ID : " takes 5 characters and the identifier 32.
  EXPECT_EQ(id.size(), 5u + 32u);
  EXPECT_EQ(id.find(device.deviceUniqueIdentifier), std::string::npos);
  EXPECT_EQ(SystemInfo::Lines(device, "key-a")[4].text, id);  // stable per machine
  EXPECT_NE(SystemInfo::Lines(device, "key-b")[4].text, id);  // and per key
  // The placeholder for an unavailable identifier is passed through unhashed, so it stays
  // recognisable.
  device.deviceUniqueIdentifier = "n/a";
  EXPECT_EQ(SystemInfo::Lines(device, "key-a")[4].text, "ID : n/a");
}

}  // namespace
