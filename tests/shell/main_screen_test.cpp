// The main screen at rest and the keys of the main loop, checked on the screen's pixels.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dos/cp866.h"
#include "fonts/fonts.h"
#include "gfx/kit.h"
#include "message/message_buffer.h"
#include "platform/platform.h"
#include "shell/program.h"
#include "support/png_read.h"
#include "support/run.h"
#include "support/screen.h"
#include "ui/buttons.h"
#include "ui/popup.h"

namespace {

using Pixels = std::vector<std::uint8_t>;

using test::px;
using test::screen_copy;
using test::shows_text;

TEST(MainScreen, MatchesTheReferencePictureBesideTheCreditLines) {
  ASSERT_EQ(test::run_tablo(""), 0);
  const auto ref = test::read_indexed_png(std::string(TABLO_FIXTURES) + "/main-screen.png");
  ASSERT_TRUE(ref.ok());
  ASSERT_EQ(ref.width, gfx::kWidth);
  ASSERT_EQ(ref.height, gfx::kHeight);
  int differences = 0;
  for (int y = 0; y < gfx::kHeight; ++y)
    for (int x = 0; x < gfx::kWidth; ++x) {
      const bool credits =
          (y >= 22 && y <= 39 && x >= 80 && x < 550) || (y >= 10 && y <= 17 && x >= 360 && x < 550);
      if (!credits && ref.at(x, y) != px(x, y) && differences++ < 5)
        ADD_FAILURE() << "(" << x << ", " << y << "): " << px(x, y) << " instead of "
                      << int(ref.at(x, y));
    }
  EXPECT_EQ(differences, 0);
  // The picture's palette names the sixteen colours of the screen.
  for (int i = 0; i < 16; ++i) {
    const RGB c = palette.c[i];
    EXPECT_EQ(ref.palette[3 * i], (c.r << 2) | (c.r >> 4)) << "palette entry " << i;
    EXPECT_EQ(ref.palette[3 * i + 1], (c.g << 2) | (c.g >> 4)) << "palette entry " << i;
    EXPECT_EQ(ref.palette[3 * i + 2], (c.b << 2) | (c.b >> 4)) << "palette entry " << i;
  }
}

TEST(MainScreen, ButtonsLegendSignCounterAndFileLine) {
  ASSERT_EQ(test::run_tablo(""), 0);
  // "File", entry (575, 40, 56, 16), raised: light edge top left, dark edge bottom right,
  // black surround, cut corners, caption centred.
  EXPECT_EQ(px(575, 41), 15);
  EXPECT_EQ(px(576, 40), 15);
  EXPECT_EQ(px(631, 41), 8);
  EXPECT_EQ(px(600, 56), 8);
  EXPECT_EQ(px(575, 40), 0);
  EXPECT_EQ(px(631, 56), 0);
  EXPECT_EQ(px(600, 39), 0);
  EXPECT_EQ(px(574, 48), 0);
  EXPECT_TRUE(shows_text(587, 45, "File", 0, 7));
  EXPECT_TRUE(shows_text(92, 414, "Пуск"_cp, 0, 7));
  EXPECT_TRUE(shows_text(587, 462, "Com1", 0, 7));
  // The legend on the main screen: the keys that work are white, the others light blue.
  EXPECT_TRUE(shows_text(556, 46, "F1", 15, 8));
  EXPECT_TRUE(shows_text(584, 211, "Alt-X", 15, 8));
  EXPECT_TRUE(shows_text(65, 413, "F5", 9, 8));
  EXPECT_TRUE(shows_text(221, 463, "Ins", 9, 8));
  // The capacity sign: every dot of "1" and "2" as a 3 x 3 square.
  for (int d = 0; d < 2; ++d)
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 8; ++c) {
        const bool set = (font0.data[16 * ('1' + d) + r] >> (7 - c)) & 1;
        for (int k = 0; k < 9; ++k)
          ASSERT_EQ(px(478 + 24 * d + 3 * c + k / 3, 320 + 3 * r + k % 3), set ? 0 : 8);
      }
  EXPECT_TRUE(shows_text(470, 350, "символов"_cp, 0, 8));
  EXPECT_TRUE(shows_text(475, 70, "Свободно"_cp, 0, 8));
  EXPECT_TRUE(shows_text(491, 80, "5900", 15, 8));
  EXPECT_TRUE(shows_text(491, 90, "байт"_cp, 0, 8));
  EXPECT_TRUE(shows_text(10, 10, "Текущий файл:"_cp, 14, 8));
  EXPECT_TRUE(shows_text(129, 10, "noname", 14, 8));
  EXPECT_TRUE(shows_text(160, 462, "1", 10, 8));
  EXPECT_TRUE(shows_text(170, 462, "2", 4, 8));
  EXPECT_TRUE(shows_text(180, 462, "3", 4, 8));
  EXPECT_TRUE(shows_text(190, 462, "4", 4, 8));
}

TEST(MainScreen, EditorLegendSwapsTheColours) {
  ASSERT_EQ(test::run_tablo("<F2>"), 0);
  EXPECT_TRUE(shows_text(556, 46, "F1", 9, 8));
  EXPECT_TRUE(shows_text(65, 413, "F5", 15, 8));
  EXPECT_TRUE(shows_text(556, 463, "F10", 9, 8));
  EXPECT_EQ(px(43, 100), 10);  // the light green frame of the editor
  EXPECT_EQ(px(41, 100), 10);
}

TEST(MainScreen, CounterShowsTheFreeBytesOfALoadedMessage) {
  const std::string dir = test::temp_dir();
  test::write_bytes(dir + "/m.$$$", std::vector<std::uint8_t>(123, 'x'));
  ASSERT_EQ(test::run_tablo("", {dir + "/m.$$$"}), 0);
  EXPECT_TRUE(shows_text(491, 80, "5777", 15, 8));
  EXPECT_TRUE(shows_text(129, 10, "m.$$$", 14, 8));
}

TEST(MainLoop, F10TwiceShowsCom1AgainAndNoticesRestoreTheScreen) {
  ASSERT_EQ(test::run_tablo(""), 0);
  const Pixels rest = screen_copy();

  ASSERT_EQ(test::run_tablo("<F10>"), 0);
  EXPECT_EQ(ComPort, 2);
  EXPECT_TRUE(shows_text(587, 462, "Com2", 0, 7));

  ASSERT_EQ(test::run_tablo("<F10><F10>"), 0);
  EXPECT_EQ(ComPort, 1);
  EXPECT_EQ(screen_copy(), rest);

  // The modem notice waits for one key and puts back every pixel it covered.
  ASSERT_EQ(test::run_tablo("<F4>"), 0);
  EXPECT_EQ(px(201, 151), 1);
  EXPECT_EQ(px(202, 160), 15);
  ASSERT_EQ(test::run_tablo("<F4>q"), 0);
  EXPECT_EQ(screen_copy(), rest);
  EXPECT_EQ(platform::beep_count(), 1);  // the button's beep; the notice itself is silent
}

TEST(MainLoop, F1AndF3PressTheirButtonsAndLeaveTheScreenAsItWas) {
  ASSERT_EQ(test::run_tablo(""), 0);
  const Pixels rest = screen_copy();
  ASSERT_EQ(test::run_tablo("<F1><Esc>"), 0);
  EXPECT_EQ(screen_copy(), rest);
  EXPECT_EQ(platform::beep_count(), 2);  // the button's and the menu's on Esc
  // Esc gives up at the access code: nothing is sent, the main loop's beep still follows.
  ASSERT_EQ(test::run_tablo("<F3><Esc>"), 0);
  EXPECT_EQ(screen_copy(), rest);
  EXPECT_EQ(platform::beep_count(), 2);  // the button's beep and the one after the upload
}

TEST(MainLoop, KeysOutsideTheTableDoNothing) {
  ASSERT_EQ(test::run_tablo(""), 0);
  const Pixels rest = screen_copy();
  ASSERT_EQ(test::run_tablo("<Esc><Enter>a<F9><Up><Ctrl-D>"), 0);
  EXPECT_EQ(screen_copy(), rest);
  EXPECT_EQ(platform::beep_count(), 0);
}

TEST(MainLoop, ExtendedKeyAnsweringTheNoticeLeavesItsScanCode) {
  // F1 answers the notice with its leading 0 only; 59 (';') is then read by the main loop,
  // which ignores it.
  ASSERT_EQ(test::run_tablo("<F4><F1>"), 0);
  EXPECT_EQ(platform::beep_count(), 1);
}

TEST(MainLoop, AltXEndsWithCode0AfterFadingOut) {
  EXPECT_EQ(test::run_tablo("<Alt-X>"), 0);
  for (const RGB& c : palette.c) ASSERT_EQ(c.r + c.g + c.b, 0);
  EXPECT_EQ(platform::beep_count(), 1);
}

TEST(PopupBox, NestedBoxesRestoreEveryPixel) {
  ASSERT_EQ(test::run_tablo(""), 0);
  const Pixels rest = screen_copy();
  PopupBox outer, inner;
  ASSERT_TRUE(popup_open(outer, 100, 100, 200, 100, 1, 15));
  const Pixels with_outer = screen_copy();
  ASSERT_TRUE(popup_open(inner, 150, 150, 300, 50, 4, 14));
  EXPECT_EQ(px(152, 160), 14);
  popup_close(inner);
  EXPECT_EQ(screen_copy(), with_outer);
  popup_close(outer);
  EXPECT_EQ(screen_copy(), rest);
}

TEST(PopupBox, WithoutMemoryTheBoxIsSkippedWithABeep) {
  ASSERT_EQ(test::run_tablo(""), 0);
  const Pixels rest = screen_copy();
  const int beeps = platform::beep_count();
  blkalloc_fail_next(1);
  PopupBox box;
  EXPECT_FALSE(popup_open(box, 100, 100, 200, 100, 1, 15));
  EXPECT_EQ(screen_copy(), rest);
  EXPECT_EQ(platform::beep_count(), beeps + 1);
}

TEST(Screenshot, IsThePaletteIndicesAndThePaletteInForce) {
  const std::string path = test::temp_dir() + "/shot.png";
  ASSERT_EQ(test::run_tablo("", {"--screenshot=" + path}), 0);
  const auto img = test::read_indexed_png(path);
  ASSERT_TRUE(img.ok());
  EXPECT_EQ(img.width, 640);
  EXPECT_EQ(img.height, 480);
  EXPECT_EQ(img.pixels, screen_copy());
  EXPECT_EQ(img.palette[3 * 12], (palette.c[12].r << 2) | (palette.c[12].r >> 4));
}

}  // namespace
