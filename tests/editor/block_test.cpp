// Marked blocks driven by key scripts: marking, deleting, copying, unmarking, the refusal of a
// copy that does not fit, and blocks that the message has shrunk under.
#include "editor/block.h"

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

// True when the status-text area is all colour 0: twelve 8-pixel cells from x 249, i.e. x
// 249..344, rows 419..426, where "Начало блока" and "Блок отмечен" are drawn.
bool block_text_cleared() { return test::filled(249, 419, 249 + 8 * 12 - 1, 426, 0); }

// Each test's message file holds "abcdef", and every run_on starts again from that file, so a
// script's edits do not carry into the next run unless it saves them.
class Blocks : public ::testing::Test {
 protected:
  void SetUp() override { file_ = write_message(bytes("abcdef")); }
  void run_on(const std::string& keys) { run(keys, {file_}); }
  std::string file_;
};

TEST_F(Blocks, MarkingShowsTheBlockAndTheStatusText) {
  // Glyphs sit at x = 50 + 8 × index: byte 1 ('b') at 58 is drawn 15 on 1 as the marked start,
  // byte 2 ('c') at 66 keeps the plain 0 on 12.
  run_on("<F2><Right><Ctrl-F7>");
  EXPECT_EQ(MarkBlock, 1);
  EXPECT_TRUE(shows_text(249, 419, "Начало блока"_cp, 9, 0));
  EXPECT_TRUE(shows_glyph(58, 50, 'b', 0, 15, 1));
  EXPECT_TRUE(shows_glyph(66, 50, 'c', 0, 12, 0));

  // The end follows the cursor: start 1, three Rights to 4, one Left back to 3, so the block is
  // bytes 1..3 ("bcd").
  run_on("<F2><Right><Ctrl-F7><Right><Right><Right><Left><Ctrl-F7>");
  EXPECT_EQ(MarkBlock, 1);
  EXPECT_EQ(BegBlock, 1);
  EXPECT_EQ(EndBlock, 3);
  EXPECT_TRUE(shows_text(249, 419, "Блок отмечен"_cp, 9, 0));
  EXPECT_TRUE(shows_glyph(74, 50, 'd', 0, 15, 1));
  EXPECT_TRUE(shows_glyph(82, 50, 'e', 0, 12, 0));
  // The cursor is back on its byte, over the block's colours.
  EXPECT_TRUE(shows_glyph(58, 50, 'b', 0, 0, 11));
  EXPECT_EQ(adr_text, 1);
  EXPECT_EQ(yes_edit, 0);
  EXPECT_TRUE(editing_invariants());

  // Left never moves the end before the start; Right stops at the end slot.
  run_on("<F2><Right><Ctrl-F7><Left><Left><Ctrl-F7>");
  EXPECT_EQ(EndBlock, 1);
  // Ten Rights from byte 1 stop at 6, the slot after "abcdef", and that slot is drawn marked as a
  // space at x 98.
  run_on("<F2><Right><Ctrl-F7>" + repeat("<Right>", 10) + "<Ctrl-F7>");
  EXPECT_EQ(EndBlock, 6);
  EXPECT_TRUE(shows_glyph(98, 50, ' ', 0, 15, 1));

  // The block stays marked when the editor is left and entered again.
  run_on("<F2><Right><Ctrl-F7><Right><Ctrl-F7><Esc><F2>");
  EXPECT_EQ(MarkBlock, 1);
  EXPECT_TRUE(shows_glyph(66, 50, 'c', 0, 15, 1));
}

TEST_F(Blocks, EscWhileMarkingLeavesNoBlock) {
  run_on("<F2><Right><Ctrl-F7><Right><Right><Esc>");
  EXPECT_EQ(MarkBlock, 0);
  EXPECT_TRUE(block_text_cleared());
  EXPECT_TRUE(shows_glyph(66, 50, 'c', 0, 12, 0));
  EXPECT_EQ(adr_text, 1);
  // The editor is still open: the next Esc leaves it.
  run_on("<F2><Right><Ctrl-F7><Esc><Esc>");
  // Only the second Esc leaves the editor, after which the buffer ends at byte 6 with a zero.
  EXPECT_EQ(xvost, 5);
  EXPECT_EQ(text_buf[6], 0);
}

TEST_F(Blocks, OneByteBlock) {
  run_on("<F2><Right><Ctrl-F7><Ctrl-F7><Ctrl-D>");
  // A block of one byte deletes nothing, yet it still counts as an edit and unmarks the block.
  EXPECT_EQ(message(true), bytes("abcdef"));  // the marked byte itself stays
  EXPECT_EQ(MarkBlock, 0);
  EXPECT_EQ(yes_edit, 1);
  EXPECT_TRUE(block_text_cleared());
  run_on("<F2><Right><Ctrl-F7><Ctrl-F7><End><Ctrl-F8>");
  EXPECT_EQ(message(true), bytes("abcdefb"));
  EXPECT_EQ(adr_text, 6);
  EXPECT_EQ(MarkBlock, 0);
  EXPECT_TRUE(editing_invariants());
}

TEST_F(Blocks, DeleteRemovesAllButTheLastMarkedByte) {
  // Block 1..3 is "bcd"; Ctrl-D removes 'b' and 'c' and keeps 'd', leaving "adef".
  run_on("<F2><Right><Ctrl-F7><Right><Right><Ctrl-F7><Ctrl-D>");
  EXPECT_EQ(message(true), bytes("adef"));
  EXPECT_EQ(adr_text, 1);
  EXPECT_TRUE(editing_invariants());
  // The counter at (491, 80) shows 5900 minus the message length: 5900 − 4 = 5896 here, and 5891
  // for the nine bytes of the copy test.
  EXPECT_TRUE(shows_text(491, 80, "5896", 15, 8));
  EXPECT_TRUE(shows_glyph(58, 50, 'd', 0, 0, 11));
  // The cell at x 90 (byte 5), beyond the new end slot at byte 4, is repainted in colour 7.
  EXPECT_TRUE(test::filled(90, 50, 98, 58, 7));
}

TEST_F(Blocks, BlockUpToTheEndSlot) {
  // Bytes 2..6 take in the end slot, so the block is "cdef " with the slot copied as a space, and
  // Ctrl-D leaves only "ab".
  const std::string mark = "<F2><Right><Right><Ctrl-F7>" + repeat("<Right>", 9) + "<Ctrl-F7>";
  run_on(mark + "<Ctrl-D>");
  EXPECT_EQ(message(true), bytes("ab"));
  EXPECT_EQ(xvost, 2);
  EXPECT_EQ(adr_text, 2);
  EXPECT_TRUE(editing_invariants());
  run_on(mark + "<Home><Ctrl-F8>");
  EXPECT_EQ(message(true), bytes("cdef abcdef"));
  EXPECT_EQ(adr_text, 0);
  EXPECT_TRUE(editing_invariants());
  run_on(mark + "<Home><Ctrl-F8><Esc>");
  EXPECT_EQ(message(false), bytes("cdef abcdef"));
}

TEST_F(Blocks, CopyIntoItselfCopiesTheBlockAsItWas) {
  // Block 1..3 ("bcd") is inserted at byte 2, inside itself: "ab" + "bcd" + "cdef" gives
  // "abbcdcdef", not a copy of bytes already shifted.
  run_on("<F2><Right><Ctrl-F7><Right><Right><Ctrl-F7><Right><Ctrl-F8>");
  EXPECT_EQ(message(true), bytes("abbcdcdef"));
  EXPECT_EQ(adr_text, 2);
  EXPECT_EQ(MarkBlock, 0);
  EXPECT_TRUE(shows_text(491, 80, "5891", 15, 8));
  // The view shows the copy; the copied bytes are no longer marked.
  EXPECT_TRUE(shows_glyph(58, 50, 'b', 0, 12, 0));
  EXPECT_TRUE(shows_glyph(90, 50, 'c', 0, 12, 0));
}

TEST_F(Blocks, KeysWithoutABlockDoNothing) {
  run_on("<F2><Right>");
  // The screen and beep count after just entering the editor are the baseline the block keys must
  // leave unchanged.
  const auto before = screen_copy();
  const int beeps = platform::beep_count();
  run_on("<F2><Right><Ctrl-D><Ctrl-F8><Ctrl-F9>");
  EXPECT_EQ(screen_copy(), before);
  EXPECT_EQ(platform::beep_count(), beeps);
  EXPECT_EQ(message(true), bytes("abcdef"));
  EXPECT_EQ(yes_edit, 0);
  // Ctrl-F7 on the end slot starts no marking.
  run_on("<F2><End><Ctrl-F7><Right>");
  EXPECT_EQ(MarkBlock, 0);
  EXPECT_EQ(adr_text, 6);
  EXPECT_EQ(platform::beep_count(), 1);  // the Edit button's only
}

TEST_F(Blocks, CtrlF9Unmarks) {
  run_on("<F2><Ctrl-F7><Right><Ctrl-F7><Ctrl-F9>");
  EXPECT_EQ(MarkBlock, 0);
  EXPECT_TRUE(block_text_cleared());
  EXPECT_TRUE(shows_glyph(58, 50, 'b', 0, 12, 0));
  EXPECT_EQ(message(true), bytes("abcdef"));
  EXPECT_EQ(yes_edit, 0);
}

TEST_F(Blocks, DeletingUnderABlockClipsAndThenUnmarksIt) {
  const std::string mark = "<F2><Right><Right><Right><Ctrl-F7><Right><Right><Ctrl-F7><Home>";
  // Deleting bytes before a block does not move its bounds: after two Dels the message is "cdef"
  // and the block stays at 3, with its end clipped to the new end slot 4.
  run_on(mark + "<Del><Del>");
  EXPECT_EQ(MarkBlock, 1);
  EXPECT_EQ(BegBlock, 3);
  EXPECT_EQ(EndBlock, 4);  // cut back to the end slot
  EXPECT_TRUE(editing_invariants());
  run_on(mark + "<Del><Del><Del>");
  EXPECT_EQ(MarkBlock, 0);  // only the end slot was left of it
  EXPECT_TRUE(block_text_cleared());
  EXPECT_TRUE(shows_glyph(74, 50, ' ', 0, 12, 0));
  run_on(mark + "<Del><Del><Del><Ctrl-D><Ctrl-F8>");
  EXPECT_EQ(message(true), bytes("def"));
  EXPECT_TRUE(editing_invariants());
}

TEST_F(Blocks, DeleteWithTheCursorBehindTheBlockKeepsItInTheMessage) {
  std::vector<std::uint8_t> msg(100, 'x');
  const std::string file = write_message(msg);
  // Block 1..61 holds 61 bytes; deleting all but the last takes 60 of the 100, leaving 40, and the
  // cursor at End lands on byte 40 (x 370).
  run("<F2><Right><Ctrl-F7>" + repeat("<Right>", 60) + "<Ctrl-F7><End><Ctrl-D>", {file});
  EXPECT_EQ(xvost, 40);
  EXPECT_EQ(adr_text, 40);
  EXPECT_TRUE(editing_invariants());
  EXPECT_TRUE(shows_glyph(50 + 8 * 40, 50, ' ', 0, 0, 11));
}

TEST(BlocksLong, DeleteThatLeavesTheCursorAboveTheViewBringsTheViewBack) {
  // 1600 bytes: End shows rows from 100 on; a block of 1510 bytes goes.
  const std::string file = write_message(std::vector<std::uint8_t>(1600, 'y'));
  // 1510 of 1600 bytes go, leaving 90; byte 40 drawn at y 50 and byte 90 at y 60, both at x 370,
  // put 50 bytes on a row.
  run("<F2><Ctrl-F7>" + repeat("<Right>", 1510) + "<Ctrl-F7><End><Ctrl-D>", {file});
  EXPECT_EQ(xvost, 90);
  EXPECT_EQ(adr_text, 90);
  EXPECT_EQ(golova, 0);
  EXPECT_TRUE(editing_invariants());
  EXPECT_TRUE(shows_glyph(50 + 8 * 40, 60, ' ', 0, 0, 11));
  EXPECT_TRUE(shows_glyph(50, 50, 'y', 0, 12, 0));
}

TEST(BlocksFull, CopyThatWouldReachTheCapacityIsRefused) {
  const std::string file = write_message(std::vector<std::uint8_t>(5890, 'z'));
  // Nine bytes fit (5899), ten do not (5900).
  const std::string nine = "<F2><Ctrl-F7>" + repeat("<Right>", 8) + "<Ctrl-F7><End>";
  run(nine + "<Ctrl-F8>", {file});
  EXPECT_EQ(xvost, 5899);
  EXPECT_TRUE(editing_invariants());

  const std::string ten = "<F2><Ctrl-F7>" + repeat("<Right>", 9) + "<Ctrl-F7><End>";
  // A first run without Ctrl-F8 sets the beep baseline, since that script beeps on its own.
  run(ten, {file});
  const int beeps = platform::beep_count();
  run(ten + "<Ctrl-F8>", {file});
  EXPECT_TRUE(shows_text(126, 157, "Извените, но блок слишком большой!"_cp, 15, 0));
  EXPECT_TRUE(shows_text(126, 167, "      Нажмите любую клавишу"_cp, 15, 0));
  EXPECT_EQ(test::px(123, 160), 15);
  // The refusal leaves the message at 5890 bytes and unmarks the block; the key that closes the
  // box costs one beep more.
  EXPECT_EQ(platform::beep_count(), beeps + 2);
  EXPECT_EQ(xvost, 5890);
  EXPECT_EQ(MarkBlock, 0);

  run(ten + "<Ctrl-F8>q", {file});
  EXPECT_EQ(xvost, 5890);
  EXPECT_EQ(platform::beep_count(), beeps + 3);
  EXPECT_FALSE(shows_text(126, 157, "Извените, но блок слишком большой!"_cp, 15, 0));
  EXPECT_TRUE(editing_invariants());
}

TEST_F(Blocks, CopyWithoutMemoryIsSkippedWithABeep) {
  run_on("<F2><Ctrl-F7><Right><Ctrl-F7><End>");
  MarkBlock = 0;
  const int beeps = platform::beep_count();
  // Only the next block allocation fails, so the copy is skipped and the message keeps its six
  // bytes.
  blkalloc_fail_next(1);
  BlockCopy();
  EXPECT_EQ(message(true), bytes("abcdef"));
  EXPECT_EQ(platform::beep_count(), beeps + 1);
  // The refusal box without memory: no box, one beep.
  BegBlock = 0;
  EndBlock = 5;
  // A six-byte block (0..5) onto 5895 bytes would reach 5901, so BlockCopy takes the refusal path,
  // whose box cannot be allocated either.
  xvost = 5895;
  const auto before = screen_copy();
  blkalloc_fail_next(1);
  BlockCopy();
  EXPECT_EQ(screen_copy(), before);
  EXPECT_EQ(platform::beep_count(), beeps + 2);
  EXPECT_EQ(xvost, 5895);
}

}  // namespace
