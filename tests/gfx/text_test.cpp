// Text in the kit's font: cells, set and clear bits, unsigned codes, clipping, the font copy.
#include <climits>
#include <cstring>

#include "gfx/gfx_util.h"
#include "gfx/kit.h"

namespace {

using namespace gfxtest;
using test::screen_copy;

// A font whose glyph 'A' is a frame with a dot, 'B' a diagonal, 0xC0 a left half and 0xFF a
// checker; every other glyph is empty.
Font test_font(int width, int height) {
  // Zero-initialised, so each glyph not set below has no bits and draws as pure background.
  Font f{};
  f.width = static_cast<std::uint8_t>(width);
  f.height = static_cast<std::uint8_t>(height);
  // Each glyph is 16 row bytes at 16 * code, top bit leftmost. Rows 8 and 9 of 'A' (0x80, 0x01)
  // only show with a font taller than 8.
  const std::uint8_t a[16] = {0xFF, 0x81, 0x81, 0x99, 0x99, 0x81, 0x81, 0xFF,
                              0x80, 0x01, 0,    0,    0,    0,    0,    0};
  std::memcpy(f.data + 16 * 'A', a, 16);
  for (int r = 0; r < 8; ++r) f.data[16 * 'B' + r] = static_cast<std::uint8_t>(0x80 >> r);
  for (int r = 0; r < 16; ++r) f.data[16 * 0xC0 + r] = 0xF0;
  // 0xAA on even rows and 0x55 on odd ones, so neighbouring pixels alternate both across and down.
  for (int r = 0; r < 16; ++r) f.data[16 * 0xFF + r] = (r % 2) ? 0x55 : 0xAA;
  return f;
}

class KitText : public gfxtest::KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    const Font f = test_font(8, 8);
    fontset(&f);
  }
};

// Edits to the caller's font after fontset do not reach the current font, and a null font keeps
// the previous one.
TEST_F(KitText, FontsetCopiesTheFont) {
  Font f = test_font(8, 10);
  fontset(&f);
  f.data[16 * 'A'] = 0;
  f.width = 3;
  EXPECT_EQ(current_font().data[16 * 'A'], 0xFF);
  EXPECT_EQ(current_font().width, 8);
  int w = 0, h = 0;
  fontgetinfo(&w, &h);
  EXPECT_EQ(w, 8);
  EXPECT_EQ(h, 10);
  fontset(nullptr);  // ignored
  EXPECT_EQ(current_font().height, 10);
}

TEST_F(KitText, CellsSideBySideInForegroundAndBackground) {
  const auto gen = gfx::screen.generation;
  // After the first argument come foreground, background, text, x and y. 'A' covers x 2..9 and 'B'
  // x 10..17 from row 1, with set bits in 14 ('e') and clear bits in 1.
  drwstring(1, 14, 1, "AB", 2, 1);
  EXPECT_GT(gfx::screen.generation, gen);
  EXPECT_EQ(region(1, 0, 18, 9),
            "..................\n"
            ".eeeeeeeee1111111.\n"
            ".e111111e1e111111.\n"
            ".e111111e11e11111.\n"
            ".e11ee11e111e1111.\n"
            ".e11ee11e1111e111.\n"
            ".e111111e11111e11.\n"
            ".e111111e111111e1.\n"
            ".eeeeeeee1111111e.\n"
            "..................\n");
}

// As signed chars these codes would be -64 and -1. The expected picture is glyph 192's left half,
// then glyph 255's checker.
TEST_F(KitText, CodesAreUnsigned) {
  const char text[] = {static_cast<char>(0xC0), static_cast<char>(0xFF), 0};
  drwstring(1, 2, 0, text, 0, 0);
  EXPECT_EQ(region(0, 0, 16, 2),
            "2222....2.2.2.2..\n"
            "2222.....2.2.2.2.\n"
            "2222....2.2.2.2..\n");
}

TEST_F(KitText, EmptyOrMissingTextDrawsNothing) {
  const auto gen = gfx::screen.generation;
  drwstring(1, 2, 3, "", 0, 0);
  drwstring(1, 2, 3, nullptr, 0, 0);
  EXPECT_EQ(gfx::screen.generation, gen);
  EXPECT_EQ(changes_outside(screen_copy(), 0, 0, -1, -1), 0);
  EXPECT_EQ(px(0, 0), 0);
}

TEST_F(KitText, NarrowFontTakesTheLeftBits) {
  const Font f = test_font(4, 8);
  fontset(&f);
  // Each 4-wide cell takes a row's top four bits, and the next cell starts 4 pixels on. Row 3 of
  // 'A' (0x99) gives 1221 and of 'B' (0x10) gives 2221.
  drwstring(1, 1, 2, "AAB", 0, 0);
  EXPECT_EQ(region(0, 0, 12, 3),
            "111111111222.\n"
            "122212222122.\n"
            "122212222212.\n"
            "122112212221.\n");
}

TEST_F(KitText, TallFontTakesRowsPastTheEighth) {
  const Font f = test_font(8, 11);
  fontset(&f);
  // Height 11 draws glyph rows 8..10 (0x80, 0x01, 0), and row 11 stays untouched.
  drwstring(1, 1, 2, "A", 0, 0);
  EXPECT_EQ(region(0, 7, 8, 11),
            "11111111.\n"
            "12222222.\n"
            "22222221.\n"
            "22222222.\n"
            ".........\n");
}

TEST_F(KitText, WideFontLeavesColumnsPastTheEighthInTheBackground) {
  const Font f = test_font(10, 8);
  fontset(&f);
  drwstring(1, 1, 2, "AA", 0, 0);
  EXPECT_EQ(region(0, 0, 20, 0), "11111111221111111122.\n");
}

TEST_F(KitText, ClippedAtTheRightAndBottomEdges) {
  const auto before = screen_copy();
  // Only columns 636..639 and rows 476..479 of the first 'A' lie on the screen. Its row 3 (0x99)
  // gives 1001, read as 5665.
  drwstring(1, 5, 6, "AAAA", 636, 476);
  EXPECT_EQ(region(634, 474, 639, 479),
            "......\n"
            "......\n"
            "..5555\n"
            "..5666\n"
            "..5666\n"
            "..5665\n");
  EXPECT_EQ(changes_outside(before, 636, 476, 639, 479), 0);
}

TEST_F(KitText, ClippedAtTheLeftAndTopEdges) {
  const auto before = screen_copy();
  // Cells span x -5..2 and 3..10 and rows -6..1, so screen rows 0 and 1 show glyph rows 6 and 7.
  // 'B' row 6 (0x02) sets x 9.
  drwstring(1, 5, 6, "AB", -5, -6);
  EXPECT_EQ(region(0, 0, 11, 2),
            "66566666656.\n"
            "55566666665.\n"
            "............\n");
  EXPECT_EQ(changes_outside(before, 0, 0, 10, 1), 0);
}

// x 640 and y -8 with 8 x 8 cells, and x -32 with four cells, each put every pixel just off the
// screen.
TEST_F(KitText, HugeOrFarCoordinatesDrawNothing) {
  const auto before = screen_copy();
  const auto gen = gfx::screen.generation;
  drwstring(1, 5, 6, "ABAB", INT_MIN, 0);
  drwstring(1, 5, 6, "ABAB", INT_MAX, 0);
  drwstring(1, 5, 6, "ABAB", 0, INT_MAX);
  drwstring(1, 5, 6, "ABAB", 0, INT_MIN);
  drwstring(1, 5, 6, "ABAB", 640, 0);
  drwstring(1, 5, 6, "ABAB", 0, -8);
  drwstring(1, 5, 6, "ABAB", -32, 0);
  EXPECT_EQ(screen_copy(), before);
  EXPECT_EQ(gfx::screen.generation, gen);
}

}  // namespace
