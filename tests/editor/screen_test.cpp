// Screenshots of the editor at work, read back from the PNG: a screen group, a marked block, the
// cursor on an effect code with its name in the strip, and the panel around the view.
#include <gtest/gtest.h>

#include <string>

#include "dos/cp866.h"
#include "editor_support.h"
#include "fonts/fonts.h"
#include "message/message_buffer.h"
#include "support/png_read.h"
#include "support/run.h"

namespace {

class Screenshot : public ::testing::Test {
 protected:
  // Runs the keys and reads the screenshot taken when they are used up.
  void shoot(const std::string& keys) {
    const std::string path = test::temp_dir() + "/editor.png";
    ASSERT_EQ(test::run_tablo(keys, {"--screenshot=" + path}), 0);
    img_ = test::read_indexed_png(path);
    ASSERT_TRUE(img_.ok());
    ASSERT_EQ(img_.width, 640);
  }

  // Whether the picture shows glyph `c` of `font` at (x, y) in `fg` on `bg`.
  ::testing::AssertionResult glyph(int x, int y, std::uint8_t c, int fg, int bg, int font = 0) {
    const Font& f = test::font_record(font);
    for (int r = 0; r < 8; ++r)
      for (int col = 0; col < 8; ++col) {
        const int want = (f.data[16 * c + r] >> (7 - col)) & 1 ? fg : bg;
        if (img_.at(x + col, y + r) != want)
          return ::testing::AssertionFailure()
                 << "glyph " << int(c) << " at (" << x << ", " << y << "): pixel (" << x + col
                 << ", " << y + r << ") is " << int(img_.at(x + col, y + r));
      }
    return ::testing::AssertionSuccess();
  }
  ::testing::AssertionResult text(int x, int y, const char* s, int fg, int bg) {
    for (int i = 0; s[i]; ++i) {
      auto r = glyph(x + 8 * i, y, static_cast<std::uint8_t>(s[i]), fg, bg);
      if (!r) return r;
    }
    return ::testing::AssertionSuccess();
  }
  ::testing::AssertionResult cell(int index, int fg, int bg, int font = 0) {
    return glyph(50 + 8 * index, 50, text_buf[index], fg, bg, font);
  }

  test::IndexedImage img_;
};

TEST_F(Screenshot, GroupBlockCursorAndEffectName) {
  // "Hi", the effect "Шторка" (row 23 of the list) with its group of 12, "!"; the block over
  // "Hi"; the cursor on the effect code.
  std::string keys = "<F2>Hi<F8>";
  for (int i = 0; i < 23; ++i) keys += "<Down>";
  keys += "<Enter><Esc>ABCDEFGHIJKL!<Home><Ctrl-F7><Right><Ctrl-F7><Right><Right>";
  shoot(keys);
  ASSERT_EQ(text_buf[2], 30);
  EXPECT_TRUE(cell(0, 15, 1));
  EXPECT_TRUE(cell(1, 15, 1));
  EXPECT_TRUE(cell(2, 0, 11));  // the cursor
  for (int i = 3; i <= 14; ++i) EXPECT_TRUE(cell(i, 0, 14)) << i;
  EXPECT_TRUE(cell(15, 12, 0));
  EXPECT_TRUE(cell(16, 12, 0));  // the end slot: black
  EXPECT_EQ(img_.at(50 + 8 * 17, 50), 7);
  EXPECT_EQ(img_.at(100, 58), 7);  // between the rows
  // "Шторка" centred in the strip, the block's status text, the counter, the frame.
  EXPECT_TRUE(text(145 + (216 - 48 + 1) / 2 + 1, 376, "Шторка"_cp, 15, 0));
  EXPECT_EQ(img_.at(150, 372), 0);
  EXPECT_TRUE(text(249, 419, "Блок отмечен"_cp, 9, 0));
  EXPECT_TRUE(text(491, 80, "5884", 15, 8));
  EXPECT_EQ(img_.at(43, 200), 10);
  EXPECT_EQ(img_.at(41, 200), 10);
  EXPECT_TRUE(text(65, 413, "F5", 15, 8));  // the editor's legend
  EXPECT_TRUE(text(556, 76, "F2", 9, 8));
  EXPECT_TRUE(text(160, 462, "1", 10, 8));
  EXPECT_TRUE(text(252 + 4, 462, "Замена"_cp, 0, 7));
}

TEST_F(Screenshot, FontCodeAndCodeCells) {
  // A font code turns the rest into font 2; the indicator follows the cursor behind it.
  shoot("<F2>ab<F6><F6><Right>cd<F8><Enter><Esc>");
  ASSERT_EQ(text_buf[2], 19);
  EXPECT_TRUE(cell(0, 12, 0));
  EXPECT_TRUE(cell(2, 0, 7));  // the code in the font before it
  EXPECT_TRUE(cell(3, 12, 0, 2));
  EXPECT_TRUE(cell(4, 12, 0, 2));
  EXPECT_TRUE(cell(5, 0, 7, 2));   // effect code 1: a grey control cell, no group
  EXPECT_TRUE(cell(6, 0, 11, 2));  // the cursor on the end slot
  EXPECT_TRUE(text(180, 462, "3", 10, 8));
  EXPECT_TRUE(text(160, 462, "1", 4, 8));
}

}  // namespace
