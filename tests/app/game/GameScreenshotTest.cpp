// A rendered look at the game mid-level: the executable plays offscreen under autoplay and writes
// its last frame, which must show a scene (not one flat colour) with the HUD over it.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include <stb_image.h>

namespace {

namespace fs = std::filesystem;

struct Pixels {
  int width = 0, height = 0;
  unsigned char* data = nullptr;
  ~Pixels() { stbi_image_free(data); }
  const unsigned char* At(int x, int y) const { return data + 4 * (static_cast<size_t>(y) * width + x); }
};

TEST(GameScreenshot, MidLevelShowsTheCityAndTheMoney) {
  const fs::path dir = fs::temp_directory_path() / ("tidebreak-shot-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string shot = (dir / "mid.png").string();
  const std::string command = std::string("SDL_VIDEODRIVER=offscreen ") + TIDEBREAK_EXE +
                              " --autoplay --seed 3 --seconds 5 --screenshot '" + shot + "' --data-dir '" +
                              (dir / "data").string() + "' >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;

  Pixels image;
  int channels = 0;
  image.data = stbi_load(shot.c_str(), &image.width, &image.height, &channels, 4);
  ASSERT_NE(image.data, nullptr) << stbi_failure_reason();
  ASSERT_EQ(image.width, 540);
  ASSERT_EQ(image.height, 960);

  // A rendered scene has many colours; a cleared or failed frame has one or two.
  std::set<unsigned> colours;
  for (int y = 0; y < image.height; y += 7) {
    for (int x = 0; x < image.width; x += 7) {
      const unsigned char* p = image.At(x, y);
      colours.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
    }
  }
  EXPECT_GT(colours.size(), 200u);

  // The HUD: the money's coin top right, the
  // progress bar's gold fill across the top, the vibration toggle's white icon top left. Rows run
  // from the top of the image.
  const auto count = [&](int x0, int x1, int y0, int y1, auto&& test) {
    int n = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) n += test(image.At(x, y)) ? 1 : 0;
    }
    return n;
  };
  const auto gold = [](const unsigned char* p) { return p[0] > 170 && p[1] > 110 && p[2] < 100 && p[0] > p[2] + 90; };
  const auto white = [](const unsigned char* p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; };
  EXPECT_GT(count(335, 385, 18, 62, gold), 100) << "the coin of the money display";
  EXPECT_GT(count(95, 205, 75, 95, gold), 500) << "the progress bar";
  EXPECT_GT(count(20, 70, 15, 65, white), 100) << "the vibration toggle";
  fs::remove_all(dir);
}

}  // namespace
