// The play from the cursor: running characters, font codes, effect codes and their groups, the
// end of the message, and F5 stopping the play between two elements.
#include "simulator/imitat.h"

#include <fstream>
#include <string>

#include "board_support.h"
#include "dos/cp866.h"
#include "editor/text_view.h"
#include "shell/program.h"
#include "support/run.h"

namespace {

using namespace simtest;

class Play : public BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    blkcur = blkalloc(kCursorSaveBytes);
  }

  // The message in the form the editor plays it: the end slot after it, zeros after that.
  static void editing(const std::string& message, int cursor) {
    std::memcpy(text_buf, message.data(), message.size());
    xvost = static_cast<std::int16_t>(message.size());
    text_buf[xvost] = ' ';
    clear_after(xvost);
    adr_text = static_cast<std::int16_t>(cursor);
    golova = 0;
    curx = static_cast<std::int16_t>(50 + 8 * cursor);
    cury = 50;
    tek_font = static_cast<std::uint8_t>(font_at(cursor));
    load_font();
  }

  static std::uint32_t play() {
    const std::uint32_t before = platform::clock_ms();
    imitat(kViewFollowsPlay);
    return platform::clock_ms() - before;
  }
};

// The characters `text` standing in cells first.. of an otherwise dark board.
Picture running(int font, const std::string& text, int first) {
  std::string line(12, ' ');
  line.replace(first, text.size(), text);
  Picture p = text_picture(font, line.c_str());
  return cells(p, first, first + int(text.size()) - 1, dark_picture());
}

TEST_F(Play, TwoCharactersRunInAndTheCursorEndsOnTheEndSlot) {
  editing("AB", 0);
  SnapshotAt last_step(23 * 20);
  const int beeps = platform::beep_count();
  EXPECT_EQ(play(), 24 * 20u);
  ASSERT_TRUE(last_step.taken());
  EXPECT_BOARD(last_step.picture(), running(0, "AB ", 9));
  EXPECT_BOARD(board(), dark_picture());
  EXPECT_EQ(adr_text, 2);
  EXPECT_EQ(curx, 50 + 16);
  EXPECT_EQ(platform::beep_count(), beeps + 1);
}

TEST_F(Play, FromTheEndSlotOneSpaceRunsIn) {
  editing("AB", 2);
  EXPECT_EQ(play(), 160u);
  EXPECT_EQ(adr_text, 2);
}

TEST_F(Play, NothingToPlayLeavesTheCursorAtTheStart) {
  struct Case {
    const char* name;
    std::int16_t tail;  // xvost
    std::uint8_t first, second;
  };
  // A zero byte at index 0 before the end slot; the empty message in the editor, its end slot
  // at 0; the empty message outside the editor's form.
  for (const Case& c : {Case{"zero_then_end_slot", 1, 0, ' '}, Case{"empty_editing", 0, ' ', 0},
                        Case{"empty_loaded", -1, 0, 0}}) {
    SCOPED_TRACE(c.name);
    show(text_picture(0, "old picture!"));
    text_buf[0] = c.first;
    text_buf[1] = c.second;
    xvost = c.tail;
    adr_text = 0;
    EXPECT_EQ(play(), 0u);
    EXPECT_EQ(adr_text, 0);
    EXPECT_BOARD(board(), dark_picture());
  }
}

TEST_F(Play, AZeroByteInsideTheMessageEndsThePlay) {
  editing(std::string("AB\0CD", 5), 0);
  EXPECT_EQ(play(), 320u);
  EXPECT_EQ(adr_text, 1);
}

TEST_F(Play, BytesLeftAfterTheEndSlotAreNeverPlayed) {
  editing("AB", 0);
  std::memcpy(text_buf + 3, "STALE", 5);
  EXPECT_EQ(play(), 480u);
  EXPECT_EQ(adr_text, 2);
}

TEST_F(Play, AFontCodeChangesTheLaterGlyphsAndStaysCurrent) {
  // A, font 3, B, instant line with its group, the pause, end slot.
  const std::string group = "Шрифт 4 тут!"_cp;
  editing(std::string("A\x14"
                      "B\x18") +
              group + "\x07",
          0);
  SnapshotAt after_b(300), pause(320);
  EXPECT_EQ(play(), 160 + 160 + 500 + 160u);
  Picture b = running(0, "A", 10);
  b = cells(running(3, " B", 10), 11, 11, b);
  EXPECT_BOARD(after_b.picture(), b);
  EXPECT_BOARD(pause.picture(), text_picture(3, group.c_str()));
  EXPECT_EQ(tek_font, 3);
  EXPECT_EQ(adr_text, 17);
}

TEST_F(Play, BytesFourAndSixRunAsCharacters) {
  editing("\x04\x06", 0);
  SnapshotAt last_step(300);
  EXPECT_EQ(play(), 480u);
  EXPECT_BOARD(last_step.picture(), running(0, "\x04\x06", 10));
}

TEST_F(Play, TheGroupIsShownByItsEffectAndThePlayGoesOnAfterIt) {
  // Typewriter, its twelve characters, then Z: the group never runs in as characters.
  editing(
      "\x10"
      "ABCDEFGHIJKLZ",
      0);
  SnapshotAt typing(660), z_in(720 + 140);
  EXPECT_EQ(play(), 720 + 160 + 160u);
  EXPECT_BOARD(typing.picture(), cells(text_picture(0, "ABCDEFGHIJKL"), 0, 10, dark_picture()));
  EXPECT_BOARD(z_in.picture(), text_picture(0, "BCDEFGHIJKLZ"));
  EXPECT_EQ(adr_text, 14);
}

TEST_F(Play, AGroupRunningPastTheEndStopsThePlayOnTheEndSlot) {
  // The typewriter's group is A, B, the end slot's space and nine zero bytes.
  editing(
      "X\x10"
      "AB",
      0);
  SnapshotAt typing(160 + 11 * 60);
  EXPECT_EQ(play(), 160 + 720u);
  const std::uint8_t group[12] = {'A', 'B', ' '};
  EXPECT_BOARD(typing.picture(), cells(text_picture(0, group), 0, 10, running(0, "X", 11)));
  EXPECT_EQ(adr_text, 4);
  EXPECT_BOARD(board(), dark_picture());
}

TEST_F(Play, PlaysOnceAndNeverFromTheStartAgain) {
  editing("ABC", 1);
  EXPECT_EQ(play(), 3 * 160u);
  EXPECT_EQ(adr_text, 3);
}

// F5 typed while an element plays is read before the next one: the play stops there.
TEST(PlayStop, F5StopsOnlyBetweenElements) {
  struct Case {
    const char* name;
    std::string message;
    int typed_ms;      // after the play started
    int cursor_after;  // the last byte played
  };
  const Case cases[] = {
      // Horizontal rotation lasts 8.7 s; F5 comes early in it and is read after it.
      {"during_an_effect", std::string("\x05") + "Вращение....Z"_cp, 300, 12},
      // Read at the look before D.
      {"during_a_character", "ABCDEFGHIJ", 400, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = test::temp_dir() + "/stop.$$$";
    std::ofstream(path, std::ios::binary) << c.message;
    // Where the editor waits for its first key, the play will start.
    ASSERT_EQ(test::run_tablo("<F2>", {path}), 0);
    const std::uint32_t start = platform::clock_ms();
    const std::string keys = "<F2><F5><+" + std::to_string(start + c.typed_ms) + "><F5>";
    ASSERT_EQ(test::run_tablo(keys, {path}), 0);
    EXPECT_EQ(adr_text, c.cursor_after);
    EXPECT_BOARD(board(), dark_picture());
  }
}

}  // namespace
