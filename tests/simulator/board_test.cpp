// The board image and its LEDs: the two dot tests, drawing an LED, filling the image from the
// message, rolling one cell, and the schedules of the arcs and bubbles.
#include "simulator/board.h"

#include "board_support.h"

namespace {

using namespace simtest;
using BoardImage = BoardTest;

TEST_F(BoardImage, GetPixelTestsOneDotOrAWholeRowOutsideTheGlyph) {
  const std::uint8_t rows[8] = {0x80, 0x01, 0x00, 0x10, 0xFF, 0x00, 0x40, 0x02};
  std::memcpy(simbol, rows, 8);
  EXPECT_EQ(get_pixel(0, 0), 12);  // bit 7 is column 0
  EXPECT_EQ(get_pixel(1, 0), 0);
  EXPECT_EQ(get_pixel(7, 1), 12);
  EXPECT_EQ(get_pixel(0, 1), 0);
  EXPECT_EQ(get_pixel(3, 3), 12);
  // Outside 0..7, negative included, the whole row counts.
  for (int x : {8, 9, 100, -1, -8}) {
    SCOPED_TRACE(x);
    EXPECT_EQ(get_pixel(x, 0), 12);
    EXPECT_EQ(get_pixel(x, 1), 12);
    EXPECT_EQ(get_pixel(x, 2), 0);
    EXPECT_EQ(get_pixel(x, 5), 0);
    EXPECT_EQ(get_pixel(x, 7), 12);
  }
}

TEST_F(BoardImage, GetPixelEkranCountsColumnsAcrossCells) {
  std::memset(ekran, 0, sizeof ekran);
  ekran[11].y[7] = 0x01;
  ekran[1].y[0] = 0x80;
  ekran[5].y[3] = 0x20;
  EXPECT_EQ(get_pixel_ekran(95, 7), 12);
  EXPECT_EQ(get_pixel_ekran(94, 7), 0);
  EXPECT_EQ(get_pixel_ekran(8, 0), 12);
  EXPECT_EQ(get_pixel_ekran(7, 0), 0);
  EXPECT_EQ(get_pixel_ekran(9, 0), 0);
  EXPECT_EQ(get_pixel_ekran(42, 3), 12);
  EXPECT_EQ(get_pixel_ekran(42, 2), 0);
}

TEST_F(BoardImage, PutPixelFillsTheLedsThreeByThreeSquareAtTheCorners) {
  put_pixel(1, 12, 0, 0);
  put_pixel(1, 12, 95, 7);
  int lit = 0;
  for (int y = 400; y < 440; ++y)
    for (int x = 140; x < 450; ++x) lit += px(x, y) == 12;
  EXPECT_EQ(lit, 18);
  for (int d = 0; d < 9; ++d) {
    EXPECT_EQ(px(152 + d % 3, 409 + d / 3), 12);
    EXPECT_EQ(px(437 + d % 3, 430 + d / 3), 12);
  }
  put_pixel(1, 0, 95, 7);
  EXPECT_EQ(px(439, 432), 0);
}

TEST_F(BoardImage, PPixelDrawsTheSquareAnywhere) {
  p_pixel(1, 5, 10, 20);
  for (int y = 19; y <= 23; ++y)
    for (int x = 9; x <= 13; ++x)
      EXPECT_EQ(px(x, y), x >= 10 && x <= 12 && y >= 20 && y <= 22 ? 5 : 0) << x << "," << y;
}

TEST_F(BoardImage, FormEkranTakesTwelveBytesAsGlyphsOfTheCurrentFont) {
  // A font code, an effect code and the terminating zero are shown as their glyphs.
  const std::uint8_t bytes[12] = {'A', 18, 5, 0, 'z', 0xE2, ' ', '1', '2', '3', '4', '5'};
  std::memcpy(text_buf + 100, bytes, 12);
  tek_font = 2;
  form_ekran(100);
  for (int n = 0; n < 12; ++n)
    for (int r = 0; r < 8; ++r)
      EXPECT_EQ(ekran[n].y[r], glyph_row(2, bytes[n], r)) << n << "," << r;
}

TEST_F(BoardImage, FormEkranAtTheEndOfTheBufferReadsNothingBeyondIt) {
  text_buf[kBufferSize - 1] = 'W';
  form_ekran(kBufferSize - 1);
  for (int r = 0; r < 8; ++r) {
    EXPECT_EQ(ekran[0].y[r], glyph_row(0, 'W', r));
    for (int n = 1; n < 12; ++n) EXPECT_EQ(ekran[n].y[r], glyph_row(0, 0, r));
  }
}

TEST_F(BoardImage, EightRollsDownLeaveTheCellUpright) {
  const Picture old = text_picture(1, "ABCDEFGHIJKL");
  show(old);
  tek_font = 3;
  put(10, "xyzxyzxyzxyz");
  form_ekran(10);
  for (int kory = 7; kory >= 0; --kory) rolling(4, kory, 1);
  // Cell 4 shows its image upright; every other cell is as it was.
  EXPECT_BOARD(board(), cells(text_picture(3, "xyzxyzxyzxyz"), 4, 4, old));
}

TEST_F(BoardImage, OnlyTheValueOneRollsDown) {
  std::memset(ekran, 0, sizeof ekran);
  for (int down : {0, 2, -1, 1}) {
    SCOPED_TRACE(down);
    Picture p = dark_picture();
    p[3][8 * 7 + 2] = kLit;  // one dot in cell 7, row 3
    show(p);
    rolling(7, 0, down);
    Picture expected = dark_picture();
    expected[down == 1 ? 4 : 2][8 * 7 + 2] = kLit;
    EXPECT_BOARD(board(), expected);
  }
}

TEST_F(BoardImage, RollingFeedsTheImageRowAtTheEdgeItVacates) {
  show(dark_picture());
  std::memset(ekran, 0, sizeof ekran);
  ekran[11].y[5] = 0x81;
  rolling(11, 5, 1);
  EXPECT_EQ(led(88, 0), 12);
  EXPECT_EQ(led(95, 0), 12);
  EXPECT_EQ(led(89, 0), 0);
  // Rolling up pushes that row out at the top and feeds the image row in at the bottom.
  rolling(11, 5, 0);
  EXPECT_EQ(led(88, 7), 12);
  EXPECT_EQ(led(95, 7), 12);
  EXPECT_EQ(led(88, 0), 0);
}

TEST(Schedules, EveryCellRollsInEightConsecutiveTicksAndTheTablesMirror) {
  for (const tbs* table : {tab_rol, t_rol}) {
    for (int cell = 0; cell < 12; ++cell) {
      std::vector<int> ticks;
      for (int t = 0; t < 13; ++t)
        for (int e = 0; e < table[t].num; ++e)
          if (table[t].k[e] == cell) ticks.push_back(t);
      ASSERT_EQ(ticks.size(), 8u) << cell;
      EXPECT_EQ(ticks.back() - ticks.front(), 7) << cell;
    }
    for (int t = 0; t < 13; ++t)
      for (int e = table[t].num; e < 12; ++e) EXPECT_EQ(table[t].k[e], 0);
  }
  // The centre leads in tab_rol, the edges in t_rol; t_rol is tab_rol backwards.
  EXPECT_EQ(tab_rol[0].k[0], 5);
  EXPECT_EQ(tab_rol[0].k[1], 6);
  EXPECT_EQ(t_rol[0].k[0], 0);
  EXPECT_EQ(t_rol[0].k[1], 11);
  for (int t = 0; t < 13; ++t) {
    EXPECT_EQ(tab_rol[t].num, t_rol[12 - t].num);
    EXPECT_EQ(std::memcmp(tab_rol[t].k, t_rol[12 - t].k, 12), 0) << t;
  }
}

}  // namespace
