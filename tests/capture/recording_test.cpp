#include <gif_lib.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "capture/capture.h"
#include "capture/gif_writer.h"
#include "capture/recorder.h"
#include "gfx/kit.h"
#include "platform/platform.h"
#include "support/gif_read.h"
#include "support/run.h"

namespace {

using test::read_gif;

// The number of frames ImageMagick sees, or -1 without ImageMagick.
int identify_frames(const std::string& path) {
  if (std::system("command -v identify >/dev/null 2>&1") != 0) return -1;
  const std::string command = "identify '" + path + "' 2>/dev/null | wc -l";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  int lines = -1;
  if (!pipe || std::fscanf(pipe.get(), "%d", &lines) != 1) return -2;
  return lines;
}

PaletteData grey_palette(int shift) {
  PaletteData p{};
  for (int i = 0; i < 256; ++i) {
    const auto v = static_cast<std::uint8_t>((i + shift) & 63);
    p.c[i] = {v, v, v};
  }
  return p;
}

TEST(GifWriter, StoresChangedRectanglesAndLocalColourMaps) {
  const std::string path = test::temp_dir() + "/w.gif";
  constexpr int W = 40, H = 30;
  std::vector<std::uint8_t> px(W * H, 1);
  const PaletteData first = grey_palette(0);
  {
    capture::GifWriter gif;
    ASSERT_TRUE(gif.open(path, W, H));
    ASSERT_TRUE(gif.add_frame(px.data(), first, 10));
    px[5 * W + 7] = 2;  // one pixel, then a small rectangle
    ASSERT_TRUE(gif.add_frame(px.data(), first, 20));
    px[10 * W + 12] = 3;
    px[12 * W + 9] = 3;
    ASSERT_TRUE(gif.add_frame(px.data(), first, 30));
    ASSERT_TRUE(gif.add_frame(px.data(), first, 40));  // nothing changed
    // Another palette: every pixel changes colour although no index does.
    ASSERT_TRUE(gif.add_frame(px.data(), grey_palette(5), 50));
    // Back to the first palette: the file's own colour map again.
    ASSERT_TRUE(gif.add_frame(px.data(), first, 60));
    ASSERT_TRUE(gif.close());
  }
  int w = 0, h = 0;
  const auto frames = read_gif(path, &w, &h);
  ASSERT_EQ(frames.size(), 6u);
  EXPECT_EQ(w, W);
  EXPECT_EQ(h, H);
  struct Want {
    int left, top, width, height, delay;
    bool local;
  };
  const Want want[] = {{0, 0, W, H, 10, false}, {7, 5, 1, 1, 20, false}, {9, 10, 4, 3, 30, false},
                       {0, 0, 1, 1, 40, false}, {0, 0, W, H, 50, true},  {0, 0, W, H, 60, false}};
  for (int i = 0; i < 6; ++i) {
    const auto& f = frames[i];
    EXPECT_EQ(f.left, want[i].left) << i;
    EXPECT_EQ(f.top, want[i].top) << i;
    EXPECT_EQ(f.width, want[i].width) << i;
    EXPECT_EQ(f.height, want[i].height) << i;
    EXPECT_EQ(f.delay_cs, want[i].delay) << i;
    EXPECT_EQ(f.local_map, want[i].local) << i;
    EXPECT_EQ(f.disposal, DISPOSE_DO_NOT) << i;
  }
  EXPECT_EQ(frames[1].pixels, std::vector<std::uint8_t>{2});
  EXPECT_EQ(frames[2].pixels, (std::vector<std::uint8_t>{1, 1, 1, 3, 1, 1, 1, 1, 3, 1, 1, 1}));
  // 6-bit colours widened to 8 bits: 63 -> 255, 5 -> 20, 1 -> 4.
  EXPECT_EQ(frames[0].map[63], (std::array<int, 3>{255, 255, 255}));
  EXPECT_EQ(frames[0].map[1], (std::array<int, 3>{4, 4, 4}));
  EXPECT_EQ(frames[4].map[0], (std::array<int, 3>{20, 20, 20}));
  const int seen = identify_frames(path);
  if (seen != -1) {
    EXPECT_EQ(seen, 6);
  }
}

TEST(GifWriter, RefusesAFileItCannotCreate) {
  capture::GifWriter gif;
  EXPECT_FALSE(gif.open("/nonexistent-dir/x.gif", 10, 10));
  EXPECT_FALSE(gif.add_frame(nullptr, PaletteData{}, 1));
  EXPECT_FALSE(gif.close());
}

// --record in a headless run: frames at the moments of the virtual clock.
class Recording : public ::testing::Test {
 protected:
  void SetUp() override {
    palette = grey_palette(0);
    std::fill(std::begin(gfx::screen.pixels), std::end(gfx::screen.pixels), 0);
    ++gfx::screen.generation;
    path_ = test::temp_dir() + "/run.gif";
    platform::Options o;
    o.video = platform::Video::headless;
    platform::start(o);
    capture::start("", path_);
  }
  void TearDown() override { stop(); }
  static void stop() {
    platform::stop();
    capture::stop();
  }
  static void draw(int x, int y, int colour) {
    gfx::screen.pixels[y * gfx::kWidth + x] = static_cast<std::uint8_t>(colour);
    ++gfx::screen.generation;
  }
  std::string path_;
};

TEST_F(Recording, EveryShownFrameWithItsTime) {
  platform::delay(500);  // frame 1, the screen at start, shown for 0.5 s
  draw(10, 20, 7);
  platform::delay(250);  // frame 2
  platform::delay(250);  // nothing new: frame 2 lasts on
  draw(600, 400, 9);
  for (int i = 0; i < 6; ++i) platform::wait_retrace();  // frame 3, then 0.1 s
  palette.c[7] = {63, 0, 0};
  platform::present();  // frame 4: the palette alone changed
  stop();

  const auto frames = read_gif(path_);
  ASSERT_EQ(frames.size(), 4u);
  EXPECT_EQ(frames[0].delay_cs, 50);
  EXPECT_EQ(frames[1].delay_cs, 50);
  EXPECT_EQ(frames[2].delay_cs, 10);
  EXPECT_EQ(frames[3].delay_cs, 100);  // the last frame stays a second
  EXPECT_EQ(frames[0].width, 640);
  EXPECT_EQ(frames[1].left, 10);
  EXPECT_EQ(frames[1].top, 20);
  EXPECT_EQ(frames[1].width * frames[1].height, 1);
  EXPECT_EQ(frames[2].left, 600);
  EXPECT_EQ(frames[2].top, 400);
  EXPECT_TRUE(frames[3].local_map);
  EXPECT_EQ(frames[3].map[7], (std::array<int, 3>{255, 0, 0}));
  // Only the pixel whose colour the palette changed is stored again.
  EXPECT_EQ(frames[3].left, 10);
  EXPECT_EQ(frames[3].top, 20);
  EXPECT_EQ(frames[3].width * frames[3].height, 1);
  const int seen = identify_frames(path_);
  if (seen != -1) {
    EXPECT_EQ(seen, 4);
  }
}

TEST_F(Recording, FramesWithinOneHundredthAreMerged) {
  platform::delay(100);
  draw(1, 1, 5);
  platform::delay(3);  // shown for 3 ms only: the next frame takes its place
  draw(2, 2, 6);
  platform::delay(97);
  stop();
  const auto frames = read_gif(path_);
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0].delay_cs, 10);
  EXPECT_EQ(frames[1].delay_cs, 100);
  EXPECT_EQ(frames[1].left, 1);
  EXPECT_EQ(frames[1].width, 2);
  EXPECT_EQ(frames[1].height, 2);
}

// Browsers show a frame of less than 2/100 s as one of 1/10 s: such a frame is merged into the
// next, which begins when it began, so the length of the whole stays exact.
TEST_F(Recording, FramesShorterThanTwoHundredthsAreMergedIntoTheNext) {
  platform::delay(100);
  draw(1, 1, 5);
  platform::delay(10);  // shown for 1/100 s only
  draw(3, 3, 6);
  platform::delay(40);
  draw(5, 5, 7);
  platform::delay(20);
  stop();
  const auto frames = read_gif(path_);
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_EQ(frames[0].delay_cs, 10);
  EXPECT_EQ(frames[1].delay_cs, 5);  // from 0.10 s, with both pixels
  EXPECT_EQ(frames[1].left, 1);
  EXPECT_EQ(frames[1].width, 3);
  EXPECT_EQ(frames[2].delay_cs, 100);
}

TEST(Recorder, ALastPictureShownTooBrieflyLeavesTheOneBeforeUntilTheEnd) {
  const std::string path = test::temp_dir() + "/end.gif";
  const std::vector<std::uint8_t> a(16, 1), b(16, 2);
  capture::Recorder r;
  ASSERT_TRUE(r.open(path, 4, 4, true));
  r.add(a.data(), grey_palette(0), 0);
  r.add(b.data(), grey_palette(0), 50'000);
  ASSERT_TRUE(r.close_at(60'000));
  const auto frames = read_gif(path);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].delay_cs, 6);
  EXPECT_EQ(frames[0].pixels, a);

  // A single picture shown for no time is a still picture: no delay at all, not a delay of 0.
  ASSERT_TRUE(r.open(path, 4, 4, true));
  r.add(b.data(), grey_palette(0), 0);
  ASSERT_TRUE(r.close_at(0));
  const auto still = read_gif(path);
  ASSERT_EQ(still.size(), 1u);
  EXPECT_EQ(still[0].delay_cs, -1);
  EXPECT_EQ(still[0].pixels, b);
}

TEST(RecordingStart, FileThatCannotBeWrittenIsRefused) {
  platform::Options o;
  o.video = platform::Video::headless;
  platform::start(o);
  EXPECT_THROW(capture::start("", "/nonexistent-dir/run.gif"), std::invalid_argument);
  platform::stop();
  EXPECT_TRUE(capture::stop());
}

}  // namespace
