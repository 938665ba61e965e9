// The text view drawn directly: cell colours, fonts, screen groups, the cursor, the font
// indicator, the effect-name strip, the status texts and the cell after the end.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dos/cp866.h"
#include "editor/text_view.h"
#include "editor_support.h"
#include "fonts/fonts.h"
#include "gfx/kit.h"
#include "message/message_buffer.h"
#include "shell/program.h"
#include "ui/buttons.h"

namespace {

using edtest::cell_x;
using edtest::cell_y;
using test::filled;
using test::px;
using test::shows_glyph;
using test::shows_text;

class View : public ::testing::Test {
 protected:
  void SetUp() override {
    read_fonts();
    set_font(0);
    fontwidth = fontheight = 8;
    blkcur = blkalloc(kCursorSaveBytes);
    drwfillbox(1, 8, 0, 0, 639, 479);
    drwfillbox(1, 7, 45, 45, 460, 360);
    drwfillbox(1, 0, 145, 370, 361, 386);
  }

  // The message in its editing form: the bytes, the end slot, zeros after it.
  static void editing(const std::vector<std::uint8_t>& msg) {
    std::memset(text_buf, 0, sizeof text_buf);
    std::memcpy(text_buf, msg.data(), msg.size());
    xvost = static_cast<std::int16_t>(msg.size());
    text_buf[xvost] = ' ';
  }

  // The cursor on byte `index`, the view from `top`.
  static void cursor_at(int index, int top = 0) {
    golova = static_cast<std::int16_t>(top);
    adr_text = static_cast<std::int16_t>(index);
    curx = static_cast<std::int16_t>(cell_x(index, top));
    cury = static_cast<std::int16_t>(cell_y(index, top));
  }

  static ::testing::AssertionResult cell(int index, int font, int fg, int bg, int top = 0) {
    return shows_glyph(cell_x(index, top), cell_y(index, top), text_buf[index], font, fg, bg);
  }
};

// Block over group over code over character, for each kind of byte.
TEST_F(View, CellColoursFollowTheFirstRuleThatApplies) {
  // 0 'A', 1 code 1 (no group), 2 code 2, 3..14 its group, 15 'B', 16 code 4, 17 'C'
  std::vector<std::uint8_t> msg = {'A', 1, 2};
  for (int i = 0; i < 12; ++i) msg.push_back(static_cast<std::uint8_t>('a' + i));
  msg.insert(msg.end(), {'B', 4, 'C'});
  editing(msg);
  MarkBlock = 1;
  BegBlock = 14;  // the last group byte, then 'B' and code 4
  EndBlock = 16;
  put_text(0);
  struct Case {
    int index, fg, bg;
    const char* why;
  } cases[] = {
      {0, 12, 0, "character"},        {1, 0, 7, "code without group"},
      {2, 0, 7, "effect code"},       {3, 0, 14, "first of group"},
      {13, 0, 14, "group"},           {14, 15, 1, "block over group"},
      {15, 15, 1, "block over char"}, {16, 15, 1, "block over code"},
      {17, 12, 0, "after block"},     {18, 12, 0, "end slot"},
  };
  for (const Case& c : cases) EXPECT_TRUE(cell(c.index, 0, c.fg, c.bg)) << c.why;
  // The two pixel rows between cell rows keep the view's background.
  EXPECT_TRUE(filled(50, 58, 200, 59, 7));
}

TEST_F(View, FontCodeChangesTheFollowingGlyphsNotItsOwnCell) {
  editing({'A', 18, 'A', 20, 'A', 17, 'A'});
  put_text(0);
  EXPECT_TRUE(cell(0, 0, 12, 0));
  EXPECT_TRUE(cell(1, 0, 0, 7));  // the code's own cell in the font before it
  EXPECT_TRUE(cell(2, 1, 12, 0));
  EXPECT_TRUE(cell(3, 1, 0, 7));
  EXPECT_TRUE(cell(4, 3, 12, 0));
  EXPECT_TRUE(cell(6, 0, 12, 0));
  // The glyphs really differ, so the checks above tell the fonts apart.
  EXPECT_NE(0, std::memcmp(&font0.data[16 * 'A'], &font1.data[16 * 'A'], 8));
  EXPECT_NE(0, std::memcmp(&font0.data[16 * 'A'], &font3.data[16 * 'A'], 8));
  // The font after the last drawn byte stays current; the indicator shows the view's first.
  EXPECT_EQ(tek_font, 0);
  editing({'A', 19, 'B'});
  put_text(0);
  EXPECT_EQ(tek_font, 2);
  EXPECT_EQ(current_font().data[16 * 'A'], font2.data[16 * 'A']);
  EXPECT_TRUE(shows_text(160, 462, "1", 10, 8));
  EXPECT_TRUE(shows_text(180, 462, "3", 4, 8));
}

TEST_F(View, FontCodeBeforeTheFirstShownRowGovernsTheView) {
  std::vector<std::uint8_t> msg(120, 'A');
  msg[0] = 19;
  editing(msg);
  put_text(50);
  EXPECT_TRUE(cell(50, 2, 12, 0, 50));
  EXPECT_TRUE(cell(119, 2, 12, 0, 50));
  EXPECT_TRUE(shows_text(180, 462, "3", 10, 8));
  EXPECT_TRUE(shows_text(160, 462, "1", 4, 8));
  // A font code on the first shown cell counts too.
  msg[50] = 20;
  editing(msg);
  put_text(50);
  EXPECT_TRUE(cell(50, 3, 0, 7, 50));
  EXPECT_TRUE(cell(51, 3, 12, 0, 50));
}

TEST_F(View, GroupWhoseCodeIsAboveTheFirstRowHasNoYellow) {
  std::vector<std::uint8_t> msg(100, 'x');
  msg[45] = 30;  // its group is 46..57
  editing(msg);
  put_text(0);
  EXPECT_TRUE(cell(46, 0, 0, 14));
  EXPECT_TRUE(cell(57, 0, 0, 14));
  EXPECT_TRUE(cell(58, 0, 12, 0));
  put_text(50);
  EXPECT_TRUE(cell(50, 0, 12, 0, 50));
  EXPECT_TRUE(cell(57, 0, 12, 0, 50));
}

TEST_F(View, EffectCodeEndingAGroupStartsNoGroupButAfterItDoes) {
  std::vector<std::uint8_t> msg = {2};
  for (int i = 0; i < 11; ++i) msg.push_back('g');
  msg.push_back(5);  // 12th byte of the group: a character of it
  msg.push_back('n');
  msg.push_back(8);  // the byte after a group: starts one
  msg.push_back('m');
  editing(msg);
  put_text(0);
  EXPECT_TRUE(cell(12, 0, 0, 14));
  EXPECT_TRUE(cell(13, 0, 12, 0));
  EXPECT_TRUE(cell(14, 0, 0, 7));
  EXPECT_TRUE(cell(15, 0, 0, 14));
  // A font code inside a group is yellow and still changes the font.
  editing({2, 'g', 19, 'A'});
  put_text(0);
  EXPECT_TRUE(cell(2, 0, 0, 14));
  EXPECT_TRUE(cell(3, 2, 0, 14));
}

TEST_F(View, ZeroByteDrawsNothingAndTheEndSlotIsBlack) {
  editing({'A', 0, 'B'});
  drwfillbox(1, 5, cell_x(1, 0), cell_y(1, 0), cell_x(1, 0) + 7, cell_y(1, 0) + 7);
  put_text(0);
  EXPECT_TRUE(filled(58, 50, 65, 57, 5));
  EXPECT_TRUE(cell(2, 0, 12, 0));
  EXPECT_TRUE(filled(74, 50, 81, 57, 0));  // the end slot: a space, 12 on 0
  EXPECT_TRUE(filled(82, 50, 89, 57, 7));  // nothing after it
  // The cursor on a zero byte is not visible.
  cursor_at(1);
  set_cursor();
  EXPECT_TRUE(filled(58, 50, 65, 57, 5));
}

TEST_F(View, StopsAfterTheLastCellOfRow30) {
  std::vector<std::uint8_t> msg(1700, 'W');
  msg[1549] = 'Z';
  editing(msg);
  put_text(0);
  EXPECT_TRUE(cell(1549, 0, 12, 0));
  EXPECT_TRUE(filled(45, 359, 460, 360, 7));  // nothing below the last row
  // A marked block up to the end slot is drawn to the end slot and no further.
  editing({'a', 'b'});
  MarkBlock = 1;
  BegBlock = 1;
  EndBlock = 2;
  drwfillbox(1, 7, 45, 45, 460, 360);
  put_text(0);
  EXPECT_TRUE(cell(2, 0, 15, 1));
  EXPECT_TRUE(filled(74, 50, 81, 57, 7));
}

TEST_F(View, CursorSavesTheCellAndShowsTheEffectName) {
  editing({'A', 30, 'B'});
  put_text(0);
  cursor_at(1);
  set_cursor();
  EXPECT_TRUE(shows_glyph(58, 50, 30, 0, 0, 11));
  // "Шторка" centred in the strip: (216 - 6 * 8 + 1) / 2 = 84, one pixel in.
  const int tx = 145 + (216 - 6 * 8 + 1) / 2 + 1, ty = 370 + 1 + (16 - 8 + 1) / 2 + 1;
  EXPECT_TRUE(shows_text(tx, ty, "Шторка"_cp, 15, 0));
  clr_cursor();
  EXPECT_TRUE(cell(1, 0, 0, 7));
  EXPECT_TRUE(filled(145, 370, 361, 386, 0));
  // On a character the strip stays empty, and the cursor is drawn in the current font.
  editing({'A', 19, 'B'});
  put_text(0);
  tek_font = 2;
  load_font();
  cursor_at(2);
  set_cursor();
  EXPECT_TRUE(shows_glyph(66, 50, 'B', 2, 0, 11));
  EXPECT_TRUE(filled(145, 370, 361, 386, 0));
  clr_cursor();
  EXPECT_TRUE(cell(2, 2, 12, 0));
}

TEST_F(View, DrawRezKnowsOnlyTheEffectCodes) {
  for (int code : {4, 6, 17, 18, 19, 20, 32, 200}) {
    draw_rez(code);
    EXPECT_TRUE(filled(145, 370, 361, 386, 0)) << code;
  }
  tek_font = 3;
  load_font();
  draw_rez(2);  // "Раскрытие из центра", 19 characters, drawn in font 0
  const int tx = 145 + (216 - 19 * 8 + 1) / 2 + 1;
  EXPECT_TRUE(shows_text(tx, 376, "Раскрытие из центра"_cp, 15, 0));
  EXPECT_EQ(tek_font, 3);
  EXPECT_EQ(current_font().data[16 * 'A'], font3.data[16 * 'A']);
  EXPECT_TRUE(shows_text(190, 462, "4", 10, 8));
}

TEST_F(View, TypeCentresInFontZeroAndKeepsTheFont) {
  tek_font = 1;
  load_font();
  type(9, 0, 152, 409, 288, 23, "Блок отмечен"_cp);
  EXPECT_TRUE(shows_text(249, 419, "Блок отмечен"_cp, 9, 0));
  EXPECT_EQ(tek_font, 1);
  EXPECT_EQ(current_font().data[16 * 'A'], font1.data[16 * 'A']);
}

TEST_F(View, FontIndicatorHighlightsTheCurrentFont) {
  for (int f = 0; f < 4; ++f) {
    tek_font = static_cast<std::uint8_t>(f);
    load_font();
    put_font();
    for (int d = 0; d < 4; ++d) {
      const char digit[2] = {static_cast<char>('1' + d), 0};
      EXPECT_TRUE(shows_text(160 + 10 * d, 462, digit, d == f ? 10 : 4, 8)) << f << " " << d;
    }
    EXPECT_EQ(tek_font, f);
    EXPECT_EQ(current_font().data[16 * 'A'], test::font_record(f).data[16 * 'A']);
  }
}

TEST_F(View, TestFontSearchesBeforeTheCursor) {
  editing({'a', 19, 'b', 20, 'c'});
  struct Case {
    int cursor, start_font, want;
  } cases[] = {
      {0, 3, 0},  // at index 0 nothing is searched: font 0
      {1, 1, 0},  // the code under the cursor does not count
      {2, 0, 2}, {3, 2, 2}, {4, 0, 3}, {5, 1, 3},
  };
  for (const Case& c : cases) {
    tek_font = static_cast<std::uint8_t>(c.start_font);
    load_font();
    adr_text = static_cast<std::int16_t>(c.cursor);
    test_font();
    EXPECT_EQ(tek_font, c.want) << c.cursor;
    EXPECT_EQ(current_font().data[16 * 'A'], test::font_record(c.want).data[16 * 'A']);
    const char digit[2] = {static_cast<char>('1' + c.want), 0};
    EXPECT_TRUE(shows_text(160 + 10 * c.want, 462, digit, 10, 8)) << c.cursor;
  }
}

TEST_F(View, KorAdrWrapsRowsAndScrollsAtTheEdges) {
  std::vector<std::uint8_t> msg(1700, 'q');
  msg[1550] = 'E';
  msg[1599] = 'F';
  editing(msg);
  put_text(0);
  cursor_at(49);
  kor_adr(1);
  EXPECT_EQ(adr_text, 50);
  EXPECT_EQ(curx, 50);
  EXPECT_EQ(cury, 60);
  cursor_at(45);
  kor_adr(12);  // 45 + 12 = 57: row 1, column 7
  EXPECT_EQ(adr_text, 57);
  EXPECT_EQ(curx, 50 + 8 * 7);
  EXPECT_EQ(cury, 60);
  // The last cell of row 30 moving on scrolls the view by one row.
  cursor_at(1549);
  tek_font = 1;
  load_font();
  kor_adr(1);
  EXPECT_EQ(golova, 50);
  EXPECT_EQ(adr_text, 1550);
  EXPECT_EQ(curx, 50);
  EXPECT_EQ(cury, 350);
  EXPECT_EQ(tek_font, 1);  // kept across the redraw
  EXPECT_TRUE(cell(1550, 0, 12, 0, 50));
  EXPECT_TRUE(cell(1599, 0, 12, 0, 50));
  // The first cell of row 0 moving back scrolls back.
  cursor_at(50, 50);
  kor_adr(-1);
  EXPECT_EQ(golova, 0);
  EXPECT_EQ(adr_text, 49);
  EXPECT_EQ(curx, 442);
  EXPECT_EQ(cury, 50);
  EXPECT_TRUE(cell(1549, 0, 12, 0));
}

TEST_F(View, DrawEndTextPaintsTheCellAfterTheEnd) {
  // While editing: the cell after the end slot.
  editing({'a', 'b', 'c'});
  drwfillbox(1, 0, 45, 45, 460, 360);
  xvost = 2;
  draw_end_text(7);
  EXPECT_TRUE(filled(74, 50, 82, 58, 7));
  EXPECT_TRUE(filled(66, 50, 73, 57, 0));
  // The last byte in the last cell of row 30: nothing to paint.
  drwfillbox(1, 0, 45, 45, 460, 360);
  golova = 50;
  xvost = 1599;
  draw_end_text(7);
  EXPECT_TRUE(filled(45, 45, 460, 360, 0));
  golova = 0;
  // The empty message after editing: its zero byte at index 0, where the end slot stood.
  std::memset(text_buf, 0, sizeof text_buf);
  xvost = 0;
  draw_end_text(7);
  EXPECT_TRUE(filled(50, 50, 58, 58, 7));
  EXPECT_TRUE(filled(59, 50, 66, 57, 0));
  // A message of one byte outside the editor: its end is after that byte.
  drwfillbox(1, 0, 45, 45, 460, 360);
  text_buf[0] = 'z';
  draw_end_text(7);
  EXPECT_TRUE(filled(50, 50, 57, 57, 0));
  EXPECT_TRUE(filled(58, 50, 66, 58, 7));
}

TEST_F(View, PlaceCursorBringsTheCursorIntoTheView) {
  std::vector<std::uint8_t> msg(3000, 'k');
  editing(msg);
  struct Case {
    int top, cursor, want_top;
  } cases[] = {
      {0, 10, 0},        {0, 1549, 0},       {0, 1550, 50},
      {2000, 1000, 0},   {2000, 2999, 2000}, {0, 2999, 2999 / 50 * 50 - 1500},
      {2000, 1600, 100},
  };
  for (const Case& c : cases) {
    golova = static_cast<std::int16_t>(c.top);
    adr_text = static_cast<std::int16_t>(c.cursor);
    EXPECT_EQ(place_cursor(), c.top != c.want_top);
    EXPECT_EQ(golova, c.want_top) << c.cursor;
    const int pos = c.cursor - golova;
    EXPECT_EQ(curx, 50 + 8 * (pos % 50));
    EXPECT_EQ(cury, 50 + 10 * (pos / 50));
  }
}

}  // namespace
