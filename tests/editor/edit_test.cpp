// The editor driven by key scripts: typing in both modes, the movements, deleting, the font
// key, the mode key, leaving and entering again, and the capacity of a message.
#include "editor/edit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dos/cp866.h"
#include "editor_support.h"
#include "gfx/kit.h"
#include "message/message_buffer.h"
#include "platform/platform.h"
#include "support/run.h"

namespace {

using namespace edtest;
using namespace test;

struct Cursor {
  int adr, top, x, y;
};
void expect_cursor(const Cursor& c) {
  EXPECT_EQ(adr_text, c.adr);
  EXPECT_EQ(golova, c.top);
  EXPECT_EQ(curx, c.x);
  EXPECT_EQ(cury, c.y);
}

TEST(Typing, ReplaceModeOverwritesAndAppendsOnTheEndSlot) {
  run("<F2>abc");
  EXPECT_EQ(message(true), bytes("abc"));
  expect_cursor({3, 0, 74, 50});
  EXPECT_EQ(yes_edit, 1);
  EXPECT_TRUE(editing_invariants());
  EXPECT_TRUE(shows_text(491, 80, "5897", 15, 8));

  run("<F2>abc<Home>XY");
  EXPECT_EQ(message(true), bytes("XYc"));
  expect_cursor({2, 0, 66, 50});
  EXPECT_TRUE(shows_text(491, 80, "5897", 15, 8));

  // Past the last character the end slot moves on with every key.
  run("<F2>abc<Left>XYZ");
  EXPECT_EQ(message(true), bytes("abXYZ"));
  EXPECT_EQ(adr_text, 5);
  EXPECT_TRUE(editing_invariants());
}

TEST(Typing, InsertModeMovesTheRestOn) {
  run("<F2>abc<Home><Ins>XY");
  EXPECT_EQ(vstavka, 1);
  EXPECT_EQ(message(true), bytes("XYabc"));
  expect_cursor({2, 0, 66, 50});
  EXPECT_TRUE(shows_text(491, 80, "5895", 15, 8));
  EXPECT_TRUE(editing_invariants());
  // The mode button tells the mode; the mode stays for the next run of the editor.
  EXPECT_TRUE(shows_text(252, 462, "Вставка"_cp, 0, 7));
  run("<F2><Ins><Ins>");
  EXPECT_EQ(vstavka, 0);
  EXPECT_TRUE(shows_text(256, 462, "Замена"_cp, 0, 7));
  run("<F2><Ins><Esc><F2>ab<Home>c");
  EXPECT_EQ(message(true), bytes("cab"));
}

TEST(Typing, CyrillicArrivesInCodePage866) {
  run("<F2>Привет, ёж<Esc>");
  EXPECT_EQ(message(false), bytes("Привет, ёж"_cp));
}

TEST(Typing, AcrossARowEndAndAcrossTheLastRow) {
  run("<F2>" + std::string(55, 'r'));
  expect_cursor({55, 0, 50 + 8 * 5, 60});
  EXPECT_TRUE(editing_invariants());

  // 1549 bytes: the end slot in the last cell of row 30; typing there scrolls by one row.
  const std::string file = write_message(std::vector<std::uint8_t>(1549, 'm'));
  run("<F2><End>", {file});
  expect_cursor({1549, 0, 442, 350});
  run("<F2><End>x", {file});
  expect_cursor({1550, 50, 50, 350});
  EXPECT_EQ(xvost, 1550);
  EXPECT_TRUE(editing_invariants());
  // The view moved up one row: row 29 now shows bytes 1500.., and 'x' is in row 29's last cell.
  EXPECT_TRUE(test::shows_glyph(442, 340, 'x', 0, 12, 0));
  EXPECT_TRUE(test::filled(58, 350, 65, 357, 7));  // nothing after the new end slot
}

TEST(Deleting, BackspaceAndDel) {
  run("<F2>abcd<Backspace>");
  EXPECT_EQ(message(true), bytes("abc"));
  expect_cursor({3, 0, 74, 50});
  EXPECT_TRUE(shows_text(491, 80, "5897", 15, 8));
  EXPECT_TRUE(editing_invariants());
  EXPECT_TRUE(test::filled(82, 50, 90, 58, 7));  // the old end slot's cell is painted over

  run("<F2>abcd<Home><Right><Del>");
  EXPECT_EQ(message(true), bytes("acd"));
  expect_cursor({1, 0, 58, 50});
  EXPECT_TRUE(editing_invariants());
  EXPECT_TRUE(test::filled(82, 50, 90, 58, 7));

  // Backspace in the first column of a row does nothing; one byte on it deletes.
  run("<F2>" + std::string(50, 'b') + "<Backspace>");
  EXPECT_EQ(xvost, 50);
  expect_cursor({50, 0, 50, 60});
  run("<F2>" + std::string(50, 'b') + "<Home><Backspace>");
  EXPECT_EQ(xvost, 50);
  EXPECT_EQ(adr_text, 0);
  EXPECT_EQ(yes_edit, 1);  // from the typing only
  run("<F2>abc<Home><Backspace><Del><Del><Del><Del><Del>");
  EXPECT_EQ(message(true), bytes(""));
  EXPECT_EQ(xvost, 0);
  EXPECT_TRUE(editing_invariants());
}

TEST(Deleting, DelAndRightOnTheEndSlotDoNothing) {
  run("<F2>ab<Del><Right>");
  EXPECT_EQ(message(true), bytes("ab"));
  expect_cursor({2, 0, 66, 50});
}

TEST(Moving, UpDownAtTheirLimits) {
  // 120 bytes: rows 0..2, the end slot at 120 (row 2, column 20).
  const std::string file = write_message(std::vector<std::uint8_t>(120, 'u'));
  struct Case {
    const char* keys;
    Cursor want;
  } cases[] = {
      {"<F2><Up>", {0, 0, 50, 50}},  // first row: nothing
      {"<F2><Right><Right><Down><Down>", {102, 0, 66, 70}},
      {"<F2><Right><Right><Down><Down><Down>", {102, 0, 66, 70}},  // 152 > 120: nothing
      {"<F2><End><Up>", {70, 0, 50 + 8 * 20, 60}},
      {"<F2><End><Up><Up><Up>", {20, 0, 50 + 8 * 20, 50}},
      {"<F2><End><Up><Up><Down><Down>", {120, 0, 50 + 8 * 20, 70}},
      {"<F2><End><Left><Down>", {119, 0, 50 + 8 * 19, 70}},
      {"<F2><Right><Left><Left>", {0, 0, 50, 50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    run(c.keys, {file});
    expect_cursor(c.want);
    EXPECT_EQ(yes_edit, 0);
  }
}

TEST(Moving, EndOverSeveralPagesHomeAndScrolling) {
  const std::string file = write_message(std::vector<std::uint8_t>(5000, 'p'));
  run("<F2><End>", {file});
  expect_cursor({5000, 3500, 50, 350});
  EXPECT_TRUE(editing_invariants());
  EXPECT_TRUE(test::shows_glyph(442, 340, 'p', 0, 12, 0));  // byte 4999
  EXPECT_TRUE(test::filled(58, 350, 460, 358, 7));

  run("<F2><End><Home>", {file});
  expect_cursor({0, 0, 50, 50});
  EXPECT_TRUE(test::shows_glyph(50, 50, 'p', 0, 0, 11));

  // Up and Left at the top row scroll back; Down and Right at the last row scroll on.
  const struct Case {
    std::string keys;
    Cursor want;
  } cases[] = {
      {"<End>" + repeat("<Up>", 30), {3500, 3500, 50, 50}},
      {"<End>" + repeat("<Up>", 32), {3400, 3400, 50, 50}},
      {repeat("<Down>", 31), {1550, 50, 50, 350}},
      {repeat("<Down>", 31) + repeat("<Up>", 30) + "<Left>", {49, 0, 442, 50}},
      {repeat("<Down>", 30) + repeat("<Right>", 50), {1550, 50, 50, 350}},
      {repeat("<Down>", 31) + "<Home><End><Left>", {4999, 3500, 442, 340}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    run("<F2>" + c.keys, {file});
    expect_cursor(c.want);
    EXPECT_TRUE(editing_invariants());
    // The whole view is drawn afresh: its first row and its last.
    EXPECT_TRUE(test::shows_glyph(58, 50, 'p', 0, 12, 0));
    EXPECT_TRUE(test::shows_glyph(58, 350, 'p', 0, 12, 0) || golova == 3500);
  }
}

TEST(FontKey, CyclesTheCodeUnderTheCursor) {
  const struct Case {
    const char* keys;
    int code, font;
  } cases[] = {
      {"<F2>abc<Home><Right><F6>", 18, 1},
      {"<F2>abc<Home><Right><F6><F6>", 19, 2},
      {"<F2>abc<Home><Right><F6><F6><F6>", 20, 3},
      {"<F2>abc<Home><Right><F6><F6><F6><F6>", 17, 0},
      {"<F2>abc<Home><Right><F6><F6><F6><F6><F6>", 18, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    run(c.keys);
    EXPECT_EQ(text_buf[1], c.code);
    EXPECT_EQ(tek_font, c.font);
    EXPECT_EQ(xvost, 3);
    EXPECT_EQ(adr_text, 1);
    EXPECT_EQ(yes_edit, 1);
    // The indicator shows the font of the cursor, and the byte after the code is drawn in it.
    const char digit[2] = {static_cast<char>('1' + c.font), 0};
    EXPECT_TRUE(shows_text(160 + 10 * c.font, 462, digit, 10, 8));
    EXPECT_TRUE(test::shows_glyph(66, 50, 'c', c.font, 12, 0));
    EXPECT_TRUE(test::shows_glyph(58, 50, static_cast<std::uint8_t>(c.code), c.font, 0, 11));
  }
  // Moving behind the code makes its font current.
  run("<F2>abc<Home><Right><F6><F6><Right>");
  EXPECT_EQ(tek_font, 2);
  run("<F2>abc<Home><Right><F6><F6><Home>");
  EXPECT_EQ(tek_font, 0);
  EXPECT_TRUE(shows_text(160, 462, "1", 10, 8));
}

TEST(FontKey, OnTheEndSlotLengthensTheMessage) {
  run("<F2>ab<F6>");
  EXPECT_EQ(message(true), (std::vector<std::uint8_t>{'a', 'b', 18}));
  EXPECT_EQ(adr_text, 2);
  EXPECT_TRUE(editing_invariants());
  EXPECT_TRUE(shows_text(491, 80, "5897", 15, 8));
  run("<F2>ab<F6><Right>c<Esc>");
  EXPECT_EQ(message(false), (std::vector<std::uint8_t>{'a', 'b', 18, 'c'}));
  // The empty message too: the code is its first byte and survives leaving the editor.
  run("<F2><F6><Esc>");
  EXPECT_EQ(message(false), (std::vector<std::uint8_t>{18}));
}

TEST(Leaving, EscClosesTheMessageAndF2ComesBackToTheSamePlace) {
  run("<F2>hello<Left><Left><Esc>");
  EXPECT_EQ(xvost, 4);
  EXPECT_EQ(text_buf[5], 0);
  EXPECT_EQ(message(false), bytes("hello"));
  EXPECT_EQ(adr_text, 3);
  EXPECT_EQ(tek_font, 0);
  EXPECT_EQ(px(43, 100), 8);  // the frame is dark grey again
  EXPECT_EQ(px(41, 100), 8);
  EXPECT_TRUE(shows_text(556, 76, "F2", 15, 8));  // the main screen's legend
  EXPECT_TRUE(shows_text(491, 80, "5895", 15, 8));
  EXPECT_TRUE(test::filled(90, 50, 98, 58, 7));           // the end slot's cell is painted over
  EXPECT_TRUE(test::shows_glyph(74, 50, 'l', 0, 12, 0));  // no cursor left behind

  run("<F2>hello<Left><Left><Esc><F2>");
  EXPECT_EQ(xvost, 5);
  expect_cursor({3, 0, 74, 50});
  EXPECT_TRUE(test::shows_glyph(74, 50, 'l', 0, 0, 11));
  EXPECT_EQ(px(43, 100), 10);

  // Far down a long message the view comes back too.
  const std::string file = write_message(std::vector<std::uint8_t>(3000, 'w'));
  run("<F2><End><Left><Esc><F2>", {file});
  expect_cursor({2999, 1500, 442, 340});
  EXPECT_EQ(yes_edit, 0);
}

TEST(Leaving, EmptyMessageOpensAsAnEmptyText) {
  run("<F2>");
  EXPECT_EQ(xvost, 0);
  EXPECT_EQ(text_buf[0], ' ');
  EXPECT_TRUE(shows_text(491, 80, "5900", 15, 8));
  run("<F2><Esc>");
  EXPECT_EQ(xvost, 0);
  EXPECT_EQ(text_buf[0], 0);
  EXPECT_TRUE(test::filled(50, 50, 58, 58, 7));
  // Text typed in insert mode has no zero byte behind it.
  run("<F2><Ins>ab<Esc>");
  EXPECT_EQ(message(false), bytes("ab"));
  EXPECT_EQ(text_buf[2], 0);
  EXPECT_EQ(xvost, 1);
  // A message of one byte keeps it on the screen after leaving.
  run("<F2>z<Esc>");
  EXPECT_EQ(xvost, 0);
  EXPECT_EQ(text_buf[0], 'z');
  EXPECT_TRUE(test::shows_glyph(50, 50, 'z', 0, 12, 0));
  EXPECT_TRUE(test::filled(58, 50, 66, 58, 7));
  run("<F2>z<Esc><F2>");
  EXPECT_EQ(message(true), bytes("z"));
  // A file of zero bytes only loads as the empty message with xvost -1: it opens the same way.
  const std::string zeros = write_message(std::vector<std::uint8_t>(5, 0));
  run("", {zeros});
  ASSERT_EQ(xvost, -1);
  run("<F2>", {zeros});
  EXPECT_EQ(xvost, 0);
  EXPECT_EQ(text_buf[0], ' ');
  EXPECT_TRUE(shows_text(491, 80, "5900", 15, 8));
  run("<F2>q<Esc>", {zeros});
  EXPECT_EQ(message(false), bytes("q"));
}

TEST(Keys, OutsideTheTableDoNothingInReplaceMode) {
  run("<F2>ab<Left>");
  const auto screen = screen_copy();
  const int beeps = platform::beep_count();
  run("<F2>ab<Left><Enter><Tab><F1><F2><F3><F4><F9><F10><PgUp><PgDn><Ctrl-A><Alt-X>");
  EXPECT_EQ(message(true), bytes("ab"));
  EXPECT_EQ(adr_text, 1);
  EXPECT_EQ(screen_copy(), screen);
  EXPECT_EQ(platform::beep_count(), beeps);
}

// Messages at the capacity, 5900 bytes.
class Full : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::vector<std::uint8_t> msg(kCapacity, 'f');
    msg[0] = 'A';
    file_ = new std::string(write_message(msg));
  }
  static void TearDownTestSuite() { delete file_; }
  static std::string* file_;

  static bool box_shown() {
    return shows_text(126, 157, "    Исчерпан лимит памяти !!!"_cp, 15, 0) &&
           shows_text(126, 167, "      Нажмите любую клавишу"_cp, 15, 0) && px(122, 160) == 15 &&
           px(123, 160) == 15 && px(121, 160) == 0;
  }
};
std::string* Full::file_ = nullptr;

TEST_F(Full, InsertModeShowsTheCapacityBoxForEveryKey) {
  for (const char* key : {"x", "<Enter>", "<Tab>", "<F9>"}) {
    SCOPED_TRACE(key);
    run(std::string("<F2><Ins>") + key, {*file_});
    EXPECT_TRUE(box_shown());
    EXPECT_EQ(xvost, kCapacity);
    EXPECT_EQ(text_buf[0], 'A');
    EXPECT_EQ(yes_edit, 0);
    EXPECT_TRUE(shows_text(491, 80, "0   ", 15, 8));
  }
  // A key closes it and puts the screen back; nothing changed.
  run("<F2><Ins>", {*file_});
  const auto before = screen_copy();
  const int beeps = platform::beep_count();
  run("<F2><Ins>xq", {*file_});
  EXPECT_FALSE(box_shown());
  EXPECT_EQ(screen_copy(), before);
  EXPECT_EQ(platform::beep_count(), beeps + 3);
  EXPECT_EQ(xvost, kCapacity);
  EXPECT_EQ(adr_text, 0);
  EXPECT_TRUE(editing_invariants());
}

TEST_F(Full, ReplaceModeOverwritesButNotOnTheEndSlot) {
  run("<F2>xy", {*file_});
  EXPECT_FALSE(box_shown());
  EXPECT_EQ(text_buf[0], 'x');
  EXPECT_EQ(text_buf[1], 'y');
  EXPECT_EQ(xvost, kCapacity);
  EXPECT_EQ(adr_text, 2);
  run("<F2><End>x", {*file_});
  EXPECT_TRUE(box_shown());
  EXPECT_EQ(text_buf[kCapacity], ' ');
  // Control keys in replace mode show nothing, even on the end slot.
  run("<F2><End><Enter>", {*file_});
  EXPECT_FALSE(box_shown());
  // F6 on the end slot would lengthen the message: refused the same way.
  run("<F2><End><F6>", {*file_});
  EXPECT_TRUE(box_shown());
  EXPECT_EQ(tek_font, 0);
  run("<F2><End><F6>q", {*file_});
  EXPECT_EQ(xvost, kCapacity);
  EXPECT_TRUE(editing_invariants());
  // One byte less: the last one fits, then the box. (Backspace would do nothing: the end slot
  // of 5900 bytes is in the first column.)
  run("<F2><End><Left><Del>zw", {*file_});
  EXPECT_EQ(xvost, kCapacity);
  EXPECT_EQ(text_buf[kCapacity - 1], 'z');
  EXPECT_TRUE(box_shown());
}

TEST_F(Full, WithoutMemoryForTheBoxTheKeyIsRefusedWithABeep) {
  run("<F2><Ins>", {*file_});
  const auto before = screen_copy();
  const int beeps = platform::beep_count();
  blkalloc_fail_next(1);
  memory_full_box();
  EXPECT_EQ(screen_copy(), before);
  EXPECT_EQ(platform::beep_count(), beeps + 1);
  EXPECT_EQ(xvost, kCapacity);
}

}  // namespace
