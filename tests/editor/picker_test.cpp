// The effect list and the character list: moving to every edge, putting bytes in with Enter in
// insert and replace mode, the fonts they draw in, and what they leave behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dos/cp866.h"
#include "editor/pickers.h"
#include "editor_support.h"
#include "fonts/fonts.h"
#include "gfx/kit.h"
#include "message/message_buffer.h"
#include "platform/platform.h"
#include "support/run.h"

namespace {

using namespace edtest;
using namespace test;

// Row r of the effect list drawn as the selection (or not).
bool rez_row(int r, bool selected) {
  return shows_text(468, 110 + 10 * r, rezim[r].k, selected ? 0 : 15, selected ? 11 : 6);
}

TEST(EffectList, OpensWithItsRowsAndHints) {
  run("<F2><F8>");
  EXPECT_TRUE(rez_row(0, true));
  for (int r = 1; r <= max_box_text; ++r) EXPECT_TRUE(rez_row(r, false)) << r;
  EXPECT_TRUE(shows_text(468, 367, "  ESC   - выход"_cp, 0, 6));
  EXPECT_TRUE(shows_text(468, 377, "  ENTER - взять"_cp, 0, 6));
  EXPECT_EQ(px(462, 98), 15);
  EXPECT_EQ(px(634, 392), 15);
  EXPECT_EQ(px(500, 362), 15);
  EXPECT_EQ(px(463, 99), 6);
  EXPECT_TRUE(shows_text(433, 462, "Режим"_cp, 0, 7));  // the button is up again
}

TEST(EffectList, MovesBetweenItsEdges) {
  const struct Case {
    std::string keys;
    int row;
  } cases[] = {
      {"<Up>", 0},
      {"<Down>", 1},
      {"<Down><Down><Up>", 1},
      {repeat("<Down>", 24), 24},
      {repeat("<Down>", 30), 24},
      {repeat("<Down>", 30) + "<Up>", 23},
      {repeat("<Down>", 30) + repeat("<Up>", 30), 0},
      {"<Down><Left><Right><Home><End><Tab>a", 1},  // other keys do nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    run("<F2><F8>" + c.keys);
    for (int r = 0; r <= max_box_text; ++r) EXPECT_TRUE(rez_row(r, r == c.row)) << r;
    run("<F2><F8>" + c.keys + "<Enter>");
    EXPECT_EQ(text_buf[0], rezim[c.row].kod);
  }
}

TEST(EffectList, SeveralEntersPutSeveralCodes) {
  run("<F2><F8><Enter><Enter><Down><Enter>");
  EXPECT_EQ(message(true), (std::vector<std::uint8_t>{1, 1, 2}));
  EXPECT_EQ(adr_text, 3);
  EXPECT_EQ(yes_edit, 1);
  EXPECT_EQ(tek_font, 0);
  EXPECT_TRUE(editing_invariants());
  // The last code is the effect with a group: its group starts at the cursor.
  EXPECT_TRUE(shows_glyph(74, 50, ' ', 0, 0, 11));
  run("<F2><F8><Enter><Enter><Down><Enter><Esc>");
  EXPECT_TRUE(shows_text(491, 80, "5897", 15, 8));
}

TEST(EffectList, InsertAndReplace) {
  const std::string file = write_message(bytes("abc"));
  run("<F2><F8><Down><Enter><Esc>", {file});  // replace mode
  EXPECT_EQ(message(true), (std::vector<std::uint8_t>{2, 'b', 'c'}));
  EXPECT_EQ(adr_text, 1);
  run("<F2><Ins><F8><Down><Enter><Esc>", {file});
  EXPECT_EQ(message(true), (std::vector<std::uint8_t>{2, 'a', 'b', 'c'}));
  EXPECT_EQ(adr_text, 1);
  // On the end slot in replace mode the code lengthens the message and survives Esc.
  run("<F2><End><F8><Down><Down><Enter><Esc><Esc>", {file});
  EXPECT_EQ(message(false), (std::vector<std::uint8_t>{'a', 'b', 'c', 3}));
  // The cursor shows the effect's name when it stands on the code.
  run("<F2><F8><Down><Enter><Esc><Left>", {file});
  const int tx = 145 + (216 - 19 * 8 + 1) / 2 + 1;
  EXPECT_TRUE(shows_text(tx, 376, "Раскрытие из центра"_cp, 15, 0));
}

TEST(EffectList, KeepsFontZeroWhileOpenAndRestoresTheFont) {
  const std::string file = write_message(std::vector<std::uint8_t>{'a', 19, 'b', 'c'});
  run("<F2><End><F8>", {file});
  EXPECT_EQ(tek_font, 0);
  EXPECT_TRUE(shows_text(180, 462, "3", 10, 8));  // not redrawn on opening
  run("<F2><End><F8><Enter>", {file});
  EXPECT_EQ(tek_font, 0);
  EXPECT_TRUE(shows_text(160, 462, "1", 10, 8));
  EXPECT_TRUE(shows_glyph(50 + 8 * 3, 50, 'c', 2, 12, 0));  // the view in its own fonts
  run("<F2><End><F8><Enter><Esc>", {file});
  EXPECT_EQ(tek_font, 2);
  EXPECT_TRUE(shows_text(180, 462, "3", 10, 8));
}

TEST(EffectList, EscPutsTheScreenBack) {
  run("<F2>ab");
  const auto before = screen_copy();
  run("<F2>ab<F8><Down><Down><Esc>");
  EXPECT_EQ(screen_copy(), before);
  run("<F2>ab<F7><Down><Right><Esc>");
  EXPECT_EQ(screen_copy(), before);
}

TEST(EffectList, RefusesAnInsertionIntoAFullMessage) {
  const std::string file = write_message(std::vector<std::uint8_t>(kCapacity, 'f'));
  run("<F2><Ins><F8><Enter>", {file});
  EXPECT_TRUE(shows_text(126, 157, "    Исчерпан лимит памяти !!!"_cp, 15, 0));
  EXPECT_EQ(xvost, kCapacity);
  run("<F2><Ins><F8><Enter>q", {file});
  EXPECT_EQ(xvost, kCapacity);
  EXPECT_EQ(text_buf[0], 'f');
  EXPECT_EQ(yes_edit, 0);
  EXPECT_TRUE(rez_row(0, true));  // the list is still open
  EXPECT_TRUE(editing_invariants());
  // Replacing still works.
  run("<F2><F8><Enter>", {file});
  EXPECT_EQ(text_buf[0], 1);
  EXPECT_EQ(xvost, kCapacity);
}

TEST(CharacterList, MovesBetweenItsEdges) {
  const struct Case {
    std::string keys;
    int code;
  } cases[] = {
      {"", 32},
      {"<Left>", 32},
      {"<Up>", 32},
      {"<Right>", 33},
      {repeat("<Right>", 14), 46},
      {repeat("<Right>", 15), 47},
      {repeat("<Right>", 15) + "<Left>", 46},
      {"<Down><Left>", 46},
      {"<Down><Up>", 32},
      {repeat("<Down>", 14), 242},
      {repeat("<Down>", 20), 242},
      {repeat("<Down>", 13) + repeat("<Right>", 14), 241},
      {repeat("<Down>", 13) + repeat("<Right>", 14) + "<Down>", 255},
      {repeat("<Down>", 13) + repeat("<Right>", 14) + "<Down><Left>", 254},
      {repeat("<Down>", 13) + repeat("<Right>", 14) + "<Down><Up>", 240},
      {repeat("<Down>", 14) + repeat("<Right>", 20), 255},
      {repeat("<Right>", 300), 255},
      {repeat("<Right>", 300) + repeat("<Left>", 300), 32},
      {"<Right><Home><End><Tab>a", 33},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    run("<F2><F7>" + c.keys);
    const int col = (c.code - 32) % 15, row = (c.code - 32) / 15;
    EXPECT_TRUE(
        shows_glyph(480 + 10 * col, 120 + 10 * row, static_cast<std::uint8_t>(c.code), 0, 14, 4));
    run("<F2><F7>" + c.keys + "<Enter>");
    EXPECT_EQ(text_buf[0], c.code);
  }
}

TEST(CharacterList, ShowsEveryCodeInTheFontInForce) {
  const std::string file = write_message(std::vector<std::uint8_t>{'a', 20, 'b'});
  run("<F2><End><F7>", {file});
  for (int code = 33; code <= 255; ++code) {
    const int col = (code - 32) % 15, row = (code - 32) / 15;
    ASSERT_TRUE(
        shows_glyph(480 + 10 * col, 120 + 10 * row, static_cast<std::uint8_t>(code), 3, 7, 1))
        << code;
  }
  EXPECT_TRUE(shows_glyph(480, 120, 32, 3, 14, 4));
  EXPECT_TRUE(shows_text(501, 280, "ESC   - выход"_cp, 0, 1));
  EXPECT_TRUE(shows_text(501, 290, "ENTER - взять"_cp, 0, 1));
  EXPECT_EQ(px(476, 116), 15);
  EXPECT_EQ(px(500, 275), 15);
  EXPECT_EQ(px(474, 114), 1);
  EXPECT_EQ(tek_font, 3);
  // Putting a character in keeps that font.
  run("<F2><End><F7><Right><Enter><Enter>", {file});
  EXPECT_EQ(message(true), (std::vector<std::uint8_t>{'a', 20, 'b', '!', '!'}));
  EXPECT_EQ(tek_font, 3);
  EXPECT_TRUE(shows_glyph(50 + 8 * 3, 50, '!', 3, 12, 0));
  EXPECT_TRUE(editing_invariants());
}

TEST(CharacterList, EnterReplacesInBothModes) {
  const std::string file = write_message(bytes("abc"));
  run("<F2><Ins><F7><Right><Enter><Esc>", {file});
  EXPECT_EQ(message(true), bytes("!bc"));
  EXPECT_EQ(adr_text, 1);
  EXPECT_EQ(yes_edit, 1);
  run("<F2><F7><Right><Enter><Right><Enter><Right><Enter><Esc>", {file});
  EXPECT_EQ(message(true), bytes("!\"#"));
  EXPECT_EQ(adr_text, 3);
  // On the end slot the character lengthens the message, in either mode.
  run("<F2><End><F7><Enter><Enter><Esc><Esc>", {file});
  EXPECT_EQ(message(false), bytes("abc  "));
  run("<F2><End><Ins><F7><Down><Enter><Esc>", {file});
  EXPECT_EQ(message(true), bytes("abc/"));
  EXPECT_EQ(adr_text, 4);
}

// A list that overwrote or put in bytes leaves the font in force at the cursor current, shown
// by the indicator and used for what is typed next; one that put nothing leaves the font as it
// was (after F6, the font of the code under the cursor).
TEST(Pickers, AfterAListClosesTheFontIsTheOneInForceAtTheCursor) {
  const std::string plain = write_message(bytes("ab"));
  const std::string coded = write_message(std::vector<std::uint8_t>{20, 'a', 'b'});  // font 3
  const struct Case {
    std::string keys;
    const std::string* file;
    int font;
  } cases[] = {
      // F6 makes byte 0 a code of font 1, the list overwrites it: no font code is left.
      {"<F2><F6><F8><Enter><Esc>", &plain, 0},
      {"<F2><F6><F7><Enter><Esc>", &plain, 0},
      // The same after the code of font 3 at the start: that one stays in force.
      {"<F2><Right><Right><F6><F8><Enter><Esc>", &coded, 3},
      {"<F2><Right><Right><F6><F7><Enter><Esc>", &coded, 3},
      // F6's code left before the cursor stays in force.
      {"<F2><F6><Right><F8><Enter><Esc>", &plain, 1},
      {"<F2><F6><Right><F7><Enter><Esc>", &plain, 1},
      // Nothing put in.
      {"<F2><F6><F8><Esc>", &plain, 1},
      {"<F2><F6><F7><Esc>", &plain, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    run(c.keys, {*c.file});
    EXPECT_EQ(tek_font, c.font);
    EXPECT_EQ(current_font().data[16 * 'A'], font_record(c.font).data[16 * 'A']);
    for (int n = 0; n < 4; ++n)
      EXPECT_TRUE(
          shows_text(160 + 10 * n, 462, std::to_string(n + 1).c_str(), n == c.font ? 10 : 4, 8))
          << n;
    EXPECT_TRUE(editing_invariants());
  }
  // The cursor is drawn in that font too.
  run("<F2><F6><F7><Enter><Esc><Left>", {plain});
  EXPECT_TRUE(shows_glyph(50, 50, ' ', 0, 0, 11));
  run("<F2><F6><F7><Enter><Esc>", {plain});
  EXPECT_TRUE(shows_glyph(58, 50, 'b', 0, 0, 11));
}

TEST(Pickers, WithoutMemoryTheListIsSkippedWithABeep) {
  run("<F2>ab");
  tek_font = 2;
  load_font();
  const auto before = screen_copy();
  const int beeps = platform::beep_count();
  blkalloc_fail_next(1);
  menu_rez();
  EXPECT_EQ(tek_font, 2);
  EXPECT_EQ(current_font().data[16 * 'A'], font2.data[16 * 'A']);
  blkalloc_fail_next(1);
  show_font();
  EXPECT_EQ(screen_copy(), before);
  EXPECT_EQ(platform::beep_count(), beeps + 2);
}

}  // namespace
