// Inserting a file: the capacity, where the bytes go, the preview and its fonts, the list's ends,
// and the screen under the preview field kept in "temp.111" or in memory.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/tablo_main.h"
#include "dos/cp866.h"
#include "files/message_file.h"
#include "files_support.h"
#include "fonts/fonts.h"
#include "shell/program.h"

namespace {

namespace fs = std::filesystem;
using ftest::bytes;
using ftest::kInsert;
using ftest::message;
using test::px;
using test::shows_glyph;
using test::shows_text;

class Insert : public ftest::InDirectory {
 protected:
  // The preview cell of byte i of a file.
  static int cell_x(int i) { return 250 + 8 * (i % 30); }
  // Thirty cells of 8 pixels per row from x 250, each row 10 pixels lower from y 250; byte 599
  // lands at (250 + 8 * 29, 250 + 10 * 19) = (482, 440), the last cell of the 20th row.
  static int cell_y(int i) { return 250 + 10 * (i / 30); }
};

TEST_F(Insert, TheWholeSizeIsCheckedAgainstTheCapacity) {
  write("z.$$$", std::vector<std::uint8_t>(101, 'x'));  // xvost 100, last in the list
  write("big.$$$", std::vector<std::uint8_t>(5800, 'B'));
  write("fits.$$$", std::vector<std::uint8_t>(5799, 'F'));

  // big.$$$ comes first in the list, so plain Enter picks it; the 101 bytes already loaded plus
  // its 5800 make 5901, one more than the buffer takes, so the warning comes instead.
  run(kInsert + "<Enter>", {"z.$$$"});
  EXPECT_TRUE(shows_text(298, 340, "Извините,  но файл"_cp, 4, 7));
  EXPECT_TRUE(shows_text(298, 350, " слишком большой!"_cp, 4, 7));
  EXPECT_EQ(xvost, 100) << "Enter on a file that does not fit does nothing";
  EXPECT_EQ(px(500, 120), 14) << "the dialog stays open";

  run(kInsert + "<Down><Up>", {"z.$$$"});
  // The warning is checked again after moving to fits.$$$ and back, with the spelling expected at
  // that point.
  EXPECT_TRUE(shows_text(298, 340, "Извените,  но файл"_cp, 4, 7)) << "after a move";

  run(kInsert + "<Down><Enter>", {"z.$$$"});
  // 101 + 5799 = 5900 bytes fill the buffer exactly, so xvost, the index of the last byte, is
  // 5899.
  EXPECT_EQ(xvost, 5899);
  // The byte just past a full message must still be zero.
  EXPECT_EQ(text_buf[5900], 0);
  EXPECT_EQ(yes_edit, 1);
  // Where the dialog's frame was drawn in 14, the screen from before it is back.
  EXPECT_EQ(px(500, 120), 8) << "the dialog is gone";
}

TEST_F(Insert, BytesGoAtTheCursorWithoutZeroBytes) {
  // a.$$$ sorts before empty.$$$ and msg.$$$, so a plain Enter in the dialog inserts it; its zero
  // byte is dropped, leaving "AB".
  write("a.$$$", {0x41, 0x00, 0x42});
  write("msg.$$$", bytes("XY"));
  write("empty.$$$", {});
  const struct {
    const char* name;
    const char* file;     // loaded first; none: the empty message
    const char* editing;  // keys that place the cursor
    std::vector<std::uint8_t> result;
  } cases[] = {
      {"at the cursor", "msg.$$$", "<F2><Right><Esc>", bytes("XABY")},
      {"at the start", "msg.$$$", "", bytes("ABXY")},
      {"at the end", "msg.$$$", "<F2><Right><Right><Esc>", bytes("XYAB")},
      {"into the empty message", nullptr, "", bytes("AB")},
      {"into a file of no bytes", "empty.$$$", "", bytes("AB")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args;
    if (c.file) args.push_back(c.file);
    // The editing keys run before the dialog opens, so the cursor they leave decides where "AB"
    // goes: one <Right> in "XY" puts it between X and Y.
    run(std::string(c.editing) + kInsert + "<Enter>", args);
    EXPECT_EQ(message(), c.result);
    // xvost is the last index, one less than the length: "XABY" gives 3, "AB" gives 1.
    EXPECT_EQ(xvost, static_cast<int>(c.result.size()) - 1);
    EXPECT_TRUE(ftest::zero_after_message());
    EXPECT_EQ(yes_edit, 1);
    EXPECT_TRUE(shows_text(50, 50, std::string(c.result.begin(), c.result.end()).c_str(), 12, 0))
        << "the text view shows the message";
  }
}

TEST_F(Insert, PreviewShows600BytesIn20Rows) {
  std::vector<std::uint8_t> file(700);
  // Every 31st byte from byte 0 is code 5 and the rest run through a to z, so byte 1 is 'b' and
  // byte 62 is 5.
  for (int i = 0; i < 700; ++i) file[i] = static_cast<std::uint8_t>(i % 31 == 0 ? 5 : 'a' + i % 26);
  // Byte 31 would be a code; as a zero it checks that a zero leaves its cell empty and does not
  // shift the bytes after it.
  file[31] = 0;
  write("p.$$$", file);
  run(kInsert);
  EXPECT_TRUE(shows_glyph(cell_x(0), cell_y(0), 5, 0, 0, 7)) << "a code: black";
  EXPECT_TRUE(shows_glyph(cell_x(1), cell_y(1), file[1], 0, 1, 7)) << "a character: blue";
  EXPECT_TRUE(test::filled(cell_x(31), cell_y(31), cell_x(31) + 7, cell_y(31) + 7, 7))
      << "a zero byte: nothing, and the next cell is the next";
  EXPECT_TRUE(shows_glyph(cell_x(32), cell_y(32), file[32], 0, 1, 7));
  EXPECT_TRUE(shows_glyph(cell_x(599), cell_y(599), file[599], 0, 1, 7));
  EXPECT_EQ(cell_y(599), 440);
  // 600 bytes fill 30 cells by 20 rows; the last row ends at y 440 + 7, so y 448 to 450 stays grey
  // though bytes 600 to 699 exist.
  EXPECT_TRUE(test::filled(250, 448, 490, 450, 7)) << "nothing after the 20th row";
  // The field: grey inside three black frames.
  EXPECT_EQ(px(247, 247), 0);
  // The innermost black frame runs at 247 and the grey starts at 248; x 495 and y 455 are on the
  // outermost frame.
  EXPECT_EQ(px(246, 300), 0);
  EXPECT_EQ(px(495, 455), 0);
  EXPECT_EQ(px(248, 248), 7);
  EXPECT_EQ(px(492, 452), 7);
}

TEST_F(Insert, FontCodesSwitchThePreviewsFont) {
  // Byte 18 is drawn in the font in force and switches the bytes after it to font 1; byte 17 is
  // drawn in font 1 and switches back to 0.
  write("f.$$$", {18, 'A', 'B', 17, 'C'});
  run(kInsert);
  EXPECT_TRUE(shows_glyph(cell_x(0), cell_y(0), 18, 0, 0, 7)) << "the code in the font before it";
  EXPECT_TRUE(shows_glyph(cell_x(1), cell_y(1), 'A', 1, 1, 7));
  EXPECT_TRUE(shows_glyph(cell_x(2), cell_y(2), 'B', 1, 1, 7));
  EXPECT_TRUE(shows_glyph(cell_x(3), cell_y(3), 17, 1, 0, 7));
  EXPECT_TRUE(shows_glyph(cell_x(4), cell_y(4), 'C', 0, 1, 7));
  // The file ends back in font 0, so this holds whether or not the preview leaves its last font in
  // tek_font.
  EXPECT_EQ(tek_font, 0);
}

TEST_F(Insert, UpAndDownAtTheEndsLeaveTheFieldAlone) {
  write("a.$$$", bytes("first"));
  write("b.$$$", bytes("second"));
  run(kInsert);
  const auto opened = test::screen_copy();
  // a.$$$ is selected when the dialog opens, so Up at the first file must leave every pixel as it
  // was.
  run(kInsert + "<Up>");
  EXPECT_EQ(test::screen_copy(), opened);

  run(kInsert + "<Down>");
  EXPECT_TRUE(shows_text(250, 250, "second", 1, 7));
  // "second" takes six cells, 250 + 6 * 8 = 298; from there to the field's right edge it must be
  // grey.
  EXPECT_TRUE(test::filled(298, 250, 490, 450, 7)) << "nothing left of the first preview";
  const auto at_end = test::screen_copy();
  // b.$$$ is the last file, so the second Down changes nothing.
  run(kInsert + "<Down><Down>");
  EXPECT_EQ(test::screen_copy(), at_end);
}

// The screen after the dialog is as before it, whether "temp.111" or memory kept it.
TEST_F(Insert, TheScreenComesBackAndTemp111GoesOrStaysUntouched) {
  write("m.$$$", bytes("message"));
  write("i.$$$", std::vector<std::uint8_t>(300, 'i'));
  run("<F1><Esc>", {"m.$$$"});
  const auto before = test::screen_copy();

  // Whether "temp.111" exists is looked at each time the screen is shown: while the program
  // waits for the held key. (The run is started by hand: a fresh start drops the hook.)
  static bool temp_seen;
  // temp_seen is static so that the capture-less lambda given to the hook can reach it.
  temp_seen = false;
  reset_program_state();
  platform::set_present_hook(
      [](std::uint32_t) { temp_seen = temp_seen || fs::exists("temp.111"); });
  // While the program waits on the held key the dialog is on screen, so the hook sees "temp.111"
  // if it is in use; Esc then closes the dialog.
  std::vector<std::string> words = {"tablo", "--video=headless",
                                    "--keys=" + kInsert + "<+60000><Esc>", "m.$$$"};
  std::vector<char*> argv;
  // The pointers point into words, which must outlive the call.
  for (auto& w : words) argv.push_back(w.data());
  EXPECT_EQ(tablo_main(static_cast<int>(argv.size()), argv.data()), 0);
  platform::set_present_hook(nullptr);
  EXPECT_TRUE(temp_seen) << "kept in the file while the dialog is open";
  // Once the dialog closes, the file made for it is gone.
  EXPECT_FALSE(fs::exists("temp.111"));
  EXPECT_EQ(test::screen_copy(), before);

  // A "temp.111" that is already there must keep its bytes, and the screen must still come back.
  const std::vector<std::uint8_t> operators_file = {'m', 'i', 'n', 'e'};
  write("temp.111", operators_file);
  run(kInsert + "<Esc>", {"m.$$$"});
  EXPECT_EQ(read("temp.111"), operators_file);
  EXPECT_EQ(test::screen_copy(), before);
}

TEST_F(Insert, NoFilesMakesNoTemporaryFile) {
  run(kInsert);
  EXPECT_TRUE(shows_text(256, 107, "     Нет файлов"_cp, 14, 4));
  EXPECT_FALSE(fs::exists("temp.111"));
  // Any key closes the notice and the menu with it; (400, 50) is where the menu's frame was.
  run(kInsert + "x");
  EXPECT_EQ(px(400, 50), 7) << "the menu closed";
}

TEST_F(Insert, AFileThatCannotBeReadIsNeitherPreviewedNorInserted) {
  // root can read a file with no permissions, so the case cannot be set up.
  if (::geteuid() == 0) GTEST_SKIP() << "the superuser reads every file";
  write("a.$$$", bytes("secret"));
  fs::permissions("a.$$$", fs::perms::none);
  run(kInsert + "<Enter>");
  // The field stays grey, xvost 0 is the empty message left as it was, and the dialog frame colour
  // 14 is still at (500, 120).
  EXPECT_TRUE(test::filled(250, 250, 490, 450, 7));
  EXPECT_EQ(xvost, 0);
  EXPECT_EQ(px(500, 120), 14) << "the dialog stays open";
}

}  // namespace
