// Opening a file from the list: moving and scrolling, the ends of the list, a list that is too
// long, no files, a file too large, Esc.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dos/cp866.h"
#include "files/file_list.h"
#include "files/message_file.h"
#include "files_support.h"

namespace {

using ftest::bytes;
using ftest::kOpen;
using ftest::message;
using test::px;
using test::shows_text;

// Fixture for the file list tests: `run`, `write` and `read` come from ftest::InDirectory, so each
// test's files sit in the directory the program lists.
class Browser : public ftest::InDirectory {
 protected:
  // Files m1000.$$$, m1001.$$$, ... each holding its own name.
  static void make_files(int n) {
    // Each file holds its own name as its bytes, so `message()` after opening tells which file was
    // loaded.
    for (int i = 0; i < n; ++i) write(name(i), bytes(name(i)));
  }
  static std::string name(int i) { return "m" + std::to_string(1000 + i) + ".$$$"; }

  // Whether list row `row` shows file `i`, chosen or plain.
  static ::testing::AssertionResult row_shows(int row, int i, bool chosen) {
    // Rows start at y 107 and are 10 pixels apart, so row 29 is at y 397; the chosen row is 15 on
    // 3, the others 0 on 14.
    return shows_text(256, 107 + 10 * row, name(i).c_str(), chosen ? 15 : 0, chosen ? 3 : 14);
  }
  // Repeats `key` n times; n of 0 gives an empty string.
  static std::string keys(const std::string& key, int n) {
    std::string out;
    for (int k = 0; k < n; ++k) out += key;
    return out;
  }
};

TEST_F(Browser, OneFileUpAndDownDoNothingEnterOpensIt) {
  make_files(1);
  write("other.txt", bytes("not a message file"));
  run(kOpen + "<Up><Down>");
  EXPECT_EQ(px(250, 100), 14);
  EXPECT_EQ(px(252, 102), 0);
  EXPECT_EQ(px(360, 408), 0);
  EXPECT_EQ(px(362, 410), 14);
  EXPECT_TRUE(row_shows(0, 0, true));
  // With one file, the area below row 0 (y 117 to 406, where 29 more rows would be) stays in the
  // list's background 14.
  EXPECT_TRUE(test::filled(254, 117, 358, 406, 14)) << "one row only";

  run(kOpen + "<Up><Down><Enter>");
  EXPECT_STREQ(tek_file, "m1000.$$$");
  EXPECT_EQ(new_file, 1);
  EXPECT_EQ(yes_edit, 0);
  EXPECT_EQ(message(), bytes("m1000.$$$"));
  EXPECT_TRUE(shows_text(129, 10, "m1000.$$$", 14, 8));
  EXPECT_TRUE(shows_text(50, 50, "m1000.$$$", 12, 0)) << "the text view shows the file";
  EXPECT_EQ(px(400, 50), 7) << "the menu is gone";
}

TEST_F(Browser, ThirtyFilesAllShowAndDownReachesRow29WithoutScrolling) {
  make_files(30);
  // The 29 Downs reach the last file on row 29, and the three extra Downs leave it there: rows 0
  // to 28 still show files 0 to 28.
  run(kOpen + keys("<Down>", 29) + keys("<Down>", 3));
  for (int i = 0; i < 29; ++i) EXPECT_TRUE(row_shows(i, i, false)) << i;
  EXPECT_TRUE(row_shows(29, 29, true));
}

// With 31 files, the 30th Down scrolls the list by one row; 29 Ups then bring the choice to row 0
// (file 1) without scrolling, and a 30th Up scrolls back.
TEST_F(Browser, ThirtyOneFilesScrollOnceAndBackAfter29Ups) {
  make_files(31);
  run(kOpen + keys("<Down>", 30));
  EXPECT_TRUE(row_shows(0, 1, false));
  EXPECT_TRUE(row_shows(28, 29, false));
  EXPECT_TRUE(row_shows(29, 30, true));

  run(kOpen + keys("<Down>", 30) + keys("<Up>", 29));
  EXPECT_TRUE(row_shows(0, 1, true));
  EXPECT_TRUE(row_shows(1, 2, false));
  EXPECT_TRUE(row_shows(29, 30, false));

  run(kOpen + keys("<Down>", 30) + keys("<Up>", 30));
  EXPECT_TRUE(row_shows(0, 0, true));
  EXPECT_TRUE(row_shows(1, 1, false));
  EXPECT_TRUE(row_shows(29, 29, false));
  // Names here are 9 characters, 72 pixels, so from x 328 to the list's edge each row must be
  // plain background after the scrolling.
  EXPECT_TRUE(test::filled(256 + 8 * 9, 107, 358, 406, 14)) << "the scrolled strips are yellow";
}

TEST_F(Browser, EveryFileIsInTheListTheLastOf150ReachedWithDown) {
  make_files(150);
  // 149 Downs from the first file reach index 149, the last of 150, well past the 30 rows that
  // show at once.
  run(kOpen + keys("<Down>", 149) + "<Enter>");
  EXPECT_STREQ(tek_file, "m1149.$$$");
  EXPECT_EQ(message(), bytes("m1149.$$$"));
}

TEST_F(Browser, NoFilesSaysSoAndTheMenuStaysOpen) {
  write("a.txt", bytes("x"));
  run(kOpen);
  EXPECT_EQ(px(250, 100), 4);
  EXPECT_EQ(px(252, 102), 14);
  EXPECT_EQ(px(424, 128), 14);
  EXPECT_TRUE(shows_text(256, 107, "     Нет файлов"_cp, 14, 4));
  EXPECT_TRUE(shows_text(256, 117, "Нажмите любую клавишу"_cp, 14, 4));
  EXPECT_EQ(platform::beep_count(), 1);  // File's

  // One key closes the box with a beep; the menu is still there, its item still chosen.
  run(kOpen + "x");
  // The key that closes the box adds the second beep.
  EXPECT_EQ(platform::beep_count(), 2);
  EXPECT_EQ(px(250, 100), 7);
  EXPECT_TRUE(shows_text(406, 67, "Открыть файл"_cp, 15, 5));
}

TEST_F(Browser, AFileTooLargeLeavesTheCurrentFileAsItWas) {
  write("a.$$$", bytes("small"));
  write("b.$$$", std::vector<std::uint8_t>(5901, 'B'));
  run("", {"a.$$$"});
  const auto loaded = message();

  run(kOpen + "<Down><Enter>", {"a.$$$"});
  EXPECT_TRUE(shows_text(166, 107, "Извините, но файл слишком большой!"_cp, 14, 4));

  // After `x` closes the error box, the list is back with b.$$$ still chosen and the current-file
  // line still shows a.$$$.
  run(kOpen + "<Down><Enter>x", {"a.$$$"});
  EXPECT_TRUE(shows_text(256, 117, "b.$$$", 15, 3)) << "the list is open, b chosen";
  EXPECT_TRUE(shows_text(129, 10, "a.$$$", 14, 8));

  run(kOpen + "<Down><Enter>x<Esc>", {"a.$$$"});
  EXPECT_EQ(message(), loaded);
  EXPECT_STREQ(tek_file, "a.$$$");
  EXPECT_TRUE(shows_text(406, 67, "Открыть файл"_cp, 15, 5)) << "the menu stays";

  // The next save writes the message's own file; the large file is untouched.
  run(kOpen + "<Down><Enter>x<Esc><Esc><F2>!<Esc>" + ftest::kSave + ftest::kCode + "<Enter>",
      {"a.$$$"});
  // The `!` typed at the start of the message replaced the `s` of "small" rather than being
  // inserted, and the save went to a.$$$.
  EXPECT_EQ(read("a.$$$"), bytes("!mall"));
  EXPECT_EQ(read("b.$$$"), std::vector<std::uint8_t>(5901, 'B'));
}

TEST_F(Browser, EscLeavesTheNameAndTheMessage) {
  make_files(2);
  run(kOpen + "<Down><Esc>");
  // Esc after moving in the list leaves the starting state: name "noname", no new file, and
  // `xvost` 0 for the empty message.
  EXPECT_STREQ(tek_file, "noname");
  EXPECT_EQ(new_file, 0);
  EXPECT_EQ(xvost, 0);
  EXPECT_EQ(px(250, 100), 7) << "the list is gone";
  EXPECT_TRUE(shows_text(406, 67, "Открыть файл"_cp, 15, 5)) << "the menu stays";
}

TEST_F(Browser, LongNamesShowTheirEndAndEveryNameOpensByItsRealName) {
  write("caf\xC3\xA9.$$$", bytes("accent"));
  write("averyverylongname1.$$$", bytes("long 1"));
  write("averyverylongname2.$$$", bytes("long 2"));
  write("twelvechars1.$$$", bytes("twelve"));
  run(kOpen);
  // Names longer than 12 characters show as 10 characters plus `~` and a number, so row 0 and row
  // 1 differ only by that number.
  EXPECT_TRUE(shows_text(256, 107, "averyveryl~1", 15, 3));
  EXPECT_TRUE(shows_text(256, 117, "averyveryl~2", 0, 14));
  // Past the 12 characters, from x 352, rows 0 and 1 show only the background 14.
  EXPECT_TRUE(test::filled(256 + 8 * 12, 107, 358, 124, 14));
  EXPECT_TRUE(shows_text(256, 127, "caf?.$$$", 0, 14));
  EXPECT_TRUE(shows_text(256, 137, "twelvechar~1", 0, 14));

  const struct {
    std::string keys;
    const char* opened;
    const char* shown;  // on the current-file line
    const char* message;
  } cases[] = {
      {"<Enter>", "averyverylongname1.$$$", "averyverylong", "long 1"},
      {"<Down><Enter>", "averyverylongname2.$$$", "averyverylong", "long 2"},
      {"<Down><Down><Enter>", "caf\xC3\xA9.$$$", "caf?.$$$", "accent"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.opened);
    run(kOpen + c.keys);
    EXPECT_EQ(message(), bytes(c.message));
    EXPECT_EQ(current_file(), c.opened);
    // The current-file line shows its own shortened form, while `current_file()` keeps the real
    // name used to open the file.
    EXPECT_STREQ(tek_file, c.shown);
  }
}

// No two rows look the same, whatever the names.
TEST(RowTexts, LongNamesShowTheirEndAndNamesThatStillLookAlikeAreNumbered) {
  const struct {
    const char* what;
    std::vector<const char*> shown;  // in the list's order
    std::vector<const char*> rows;
  } cases[] = {
      {"names that fit", {".$$$", "RUN.$$$", "abcdefgh.$$$"}, {".$$$", "RUN.$$$", "abcdefgh.$$$"}},
      {"long names that differ at their end",
       {"averyverylongname1.$$$", "averyverylongname2.$$$", "abcdefghi.$$$"},
       {"averyveryl~1", "averyveryl~2", "abcdefghi.~i"}},
      {"long names that differ in the middle",
       {"reportjanuary2024a.$$$", "reportjanuary2025a.$$$"},
       {"report~1.$$$", "report~2.$$$"}},
      {"names shown alike for letters the code page lacks",
       {"caf?.$$$", "caf?.$$$"},
       {"caf?~1.$$$", "caf?~2.$$$"}},
      {"a number another file already shows",
       {"report~1.$$$", "reportjanuary2024a.$$$", "reportjanuary2025a.$$$"},
       {"report~1.$$$", "report~2.$$$", "report~3.$$$"}},
  };
  // The last case shows that a name already shown as report~1 keeps that text, and the two
  // look-alike long names take ~2 and ~3 after it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<platform::ListedFile> files;
    // The same text is given for both fields of each listed file.
    for (const char* shown : c.shown) files.push_back({shown, shown});
    EXPECT_EQ(row_texts(files), std::vector<std::string>(c.rows.begin(), c.rows.end()));
  }
}

}  // namespace
