// --screenshot: the screen written when a headless run's key script is used up.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "capture/capture.h"
#include "gfx/kit.h"
#include "platform/platform.h"
#include "support/png_read.h"
#include "support/run.h"

namespace {

// A headless run with an empty key script that keeps a screenshot; stopped after each test.
class Screenshot : public ::testing::Test {
 protected:
  static void start(const std::string& keys, const std::string& screenshot) {
    platform::Options o;
    o.video = platform::Video::headless;
    o.keys = keys;
    platform::start(o);
    capture::start(screenshot, "");
  }
  void TearDown() override {
    platform::stop();
    capture::stop();
  }

  // What ends the run: the exit code, or -1 when console_read returned instead.
  static int exit_code_of_read() {
    try {
      platform::console_read();
    } catch (const platform::ProgramExit& e) {
      return e.code;
    }
    return -1;
  }
};

TEST_F(Screenshot, UsedUpScriptWithScreenshotWritesTheScreen) {
  for (int i = 0; i < gfx::kWidth * gfx::kHeight; ++i)
    gfx::screen.pixels[i] =
        static_cast<std::uint8_t>((i % gfx::kWidth + 3 * (i / gfx::kWidth)) & 0xFF);
  ++gfx::screen.generation;
  for (int i = 0; i < 256; ++i)
    palette.c[i] = {static_cast<std::uint8_t>(i & 63), static_cast<std::uint8_t>(63 - (i & 63)),
                    static_cast<std::uint8_t>(i >> 2)};
  const std::string path = test::temp_dir() + "/shot.png";
  start("", path);
  EXPECT_EQ(exit_code_of_read(), 0);

  const test::IndexedImage image = test::read_indexed_png(path);
  ASSERT_TRUE(image.ok());
  EXPECT_EQ(image.width, 640);
  EXPECT_EQ(image.height, 480);
  ASSERT_EQ(image.palette.size(), 3 * 256u);
  const auto colour = [&](int i) {
    return std::array<std::uint8_t, 3>{image.palette[3 * i], image.palette[3 * i + 1],
                                       image.palette[3 * i + 2]};
  };
  for (int i = 0; i < 256; ++i) {
    const auto& c = palette.c[i];
    const std::array<std::uint8_t, 3> want = {static_cast<std::uint8_t>(c.r << 2 | c.r >> 4),
                                              static_cast<std::uint8_t>(c.g << 2 | c.g >> 4),
                                              static_cast<std::uint8_t>(c.b << 2 | c.b >> 4)};
    EXPECT_EQ(colour(i), want) << i;
  }
  EXPECT_EQ(colour(63), (std::array<std::uint8_t, 3>{255, 0, 60}));
  EXPECT_TRUE(std::equal(image.pixels.begin(), image.pixels.end(), gfx::screen.pixels));
}

TEST_F(Screenshot, ScreenshotThatCannotBeWrittenIsAFailure) {
  // Refused when the run starts, before anything has been done for nothing.
  EXPECT_THROW(start("", "/nonexistent-dir/shot.png"), std::invalid_argument);
  // A place that goes away during the run is found out at its end.
  const std::string dir = test::temp_dir();
  start("", dir + "/shot.png");
  std::filesystem::remove_all(dir);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(exit_code_of_read(), 1);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find(dir + "/shot.png"), std::string::npos);
}

}  // namespace
