#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "engine/render/Texture2D.h"

namespace engine {
namespace {

TEST(TextureTest, PngRoundTripKeepsPixelsAndTheirOrientation) {
  Texture2D t(3, 2);
  t.Fill(Color(0, 0, 1, 1));
  t.SetPixel(0, 0, Color(1, 0, 0, 1));     // bottom-left
  t.SetPixel(2, 1, Color(0, 1, 0, 0.5f));  // top-right, half transparent
  t.SetPixel(7, 7, Color::White());        // outside: ignored
  const std::vector<uint8_t> png = t.EncodeToPNG();
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(png[1], 'P');
  std::string error;
  auto back = Texture2D::DecodePNG(png.data(), png.size(), &error);
  ASSERT_NE(back, nullptr) << error;
  EXPECT_EQ(back->Width(), 3);
  EXPECT_EQ(back->Height(), 2);
  EXPECT_EQ(back->Pixels(), t.Pixels());
  EXPECT_EQ(back->GetPixel(0, 0), Color(1, 0, 0, 1));
  EXPECT_NEAR(back->GetPixel(2, 1).a, 0.5f, 1.0f / 255);
}

TEST(TextureTest, BadFilesGiveAnErrorNotACrash) {
  std::string error;
  EXPECT_EQ(Texture2D::LoadPNG("/nonexistent/file.png", &error), nullptr);
  EXPECT_NE(error.find("/nonexistent/file.png"), std::string::npos);
  const uint8_t garbage[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  error.clear();
  EXPECT_EQ(Texture2D::DecodePNG(garbage, sizeof garbage, &error), nullptr);
  EXPECT_FALSE(error.empty());
  // Other formats the decoder knows are refused: "P5" once decoded to an image without pixels
  // that the copy into the texture overran.
  for (const std::string& other : {std::string("P5"), std::string("P6\n0 0\n255\n"), std::string("BM")}) {
    error.clear();
    EXPECT_EQ(Texture2D::DecodePNG(reinterpret_cast<const uint8_t*>(other.data()), other.size(), &error), nullptr);
    EXPECT_NE(error.find("not a PNG"), std::string::npos) << error;
  }
  EXPECT_FALSE(WritePNG("/nonexistent/dir/out.png", 1, 1, Texture2D::White()->Pixels().data()));
}

// A PNG of a few dozen bytes may claim 16000 x 16000 pixels: it is refused by its header, before
// gigabytes are taken to decode it.
TEST(TextureTest, AHugeClaimedSizeIsRefusedBeforeDecoding) {
  std::vector<uint8_t> png = Texture2D(2, 2).EncodeToPNG();
  ASSERT_GT(png.size(), 33u);
  const uint32_t side = 16000;
  for (int at : {16, 20}) {  // IHDR width and height, big-endian
    png[at] = uint8_t(side >> 24);
    png[at + 1] = uint8_t(side >> 16);
    png[at + 2] = uint8_t(side >> 8);
    png[at + 3] = uint8_t(side);
  }
  std::string error;
  EXPECT_EQ(Texture2D::DecodePNG(png.data(), png.size(), &error), nullptr);
  EXPECT_NE(error.find("16000x16000"), std::string::npos) << error;
  // Large but within bounds: decodes.
  EXPECT_NE(Texture2D::DecodePNG(Texture2D(4096, 1).EncodeToPNG().data(), Texture2D(4096, 1).EncodeToPNG().size()),
            nullptr);
}

// A chunk claiming a gigabyte in a file of a few dozen bytes is refused before the decoder makes
// room for it.
TEST(TextureTest, AChunkLongerThanTheFileIsRefused) {
  std::vector<uint8_t> png = Texture2D(1, 1).EncodeToPNG();
  ASSERT_GT(png.size(), 37u);
  png[33] = 0x47;  // the length of the chunk after IHDR
  std::string error;
  EXPECT_EQ(Texture2D::DecodePNG(png.data(), png.size(), &error), nullptr);
  EXPECT_NE(error.find("chunk"), std::string::npos) << error;

  // A file takes the same checks.
  const std::string path = ::testing::TempDir() + "tidebreak-long-chunk.png";
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
  error.clear();
  EXPECT_EQ(Texture2D::LoadPNG(path, &error), nullptr);
  EXPECT_NE(error.find("chunk"), std::string::npos) << error;
  EXPECT_NE(error.find(path), std::string::npos) << error;
  std::remove(path.c_str());
}

TEST(TextureTest, ApplyBumpsTheVersionTheGpuCopyFollows) {
  Texture2D t(2, 2);
  const uint64_t v = t.Version();
  t.SetPixel(1, 1, Color::Black());
  EXPECT_EQ(t.Version(), v) << "pixel edits wait for Apply";
  t.Apply();
  EXPECT_GT(t.Version(), v);
  EXPECT_EQ(Texture2D(0, -3).Width(), 1) << "sizes are at least one pixel";
}

}  // namespace
}  // namespace engine
