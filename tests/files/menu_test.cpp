// The file menu: its keys and what each item leaves behind; and screenshots of the menu and its
// dialogs, read back from the PNG, at the places and in the colours they are drawn.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dos/cp866.h"
#include "files/message_file.h"
#include "files_support.h"
#include "fonts/fonts.h"
#include "support/png_read.h"

namespace {

namespace fs = std::filesystem;
using ftest::bytes;
using ftest::kCode;
using ftest::kNew;
using ftest::kOpen;
using ftest::kSave;
using ftest::kSaveAs;
using ftest::message;
using test::px;
using test::shows_text;

using Menu = ftest::InDirectory;

TEST_F(Menu, EscAtOnceBeepsOnceAndPutsTheScreenBack) {
  // An empty run gives the screen the program starts with, to compare against once the menu is
  // opened and left.
  run("");
  const auto before = test::screen_copy();
  run("<F1><Esc>");
  EXPECT_EQ(test::screen_copy(), before);
  EXPECT_EQ(platform::beep_count(), 1 + 1);  // File's and the menu's
}

TEST_F(Menu, UpAtTheFirstItemAndDownAtTheLastChangeNothing) {
  run("<F1>");
  const auto first = test::screen_copy();
  run("<F1><Up>");
  EXPECT_EQ(test::screen_copy(), first);

  // Five Downs from "Новый" reach the sixth and last item, drawn on 5 while the item above it is
  // back on 2; one more Down must change no pixel.
  run("<F1><Down><Down><Down><Down><Down>");
  const auto last = test::screen_copy();
  EXPECT_TRUE(shows_text(406, 107, "Читать из табло"_cp, 15, 5));
  EXPECT_TRUE(shows_text(406, 97, "Сохранить как ..."_cp, 15, 2));
  run("<F1><Down><Down><Down><Down><Down><Down>");
  EXPECT_EQ(test::screen_copy(), last);
}

TEST_F(Menu, NewOnAnUnchangedMessageEmptiesItWithoutAQuestion) {
  write("m.$$$", bytes("a long message"));
  // <F2><End><Esc> moves the cursor without changing the text, so yes_edit stays 0 and "Новый"
  // clears the message without asking.
  run("<F2><End><Esc>" + kNew, {"m.$$$"});
  EXPECT_EQ(xvost, 0);
  EXPECT_EQ(text_buf[0], 0);
  EXPECT_TRUE(ftest::zero_after_message());
  EXPECT_EQ(yes_edit, 0);
  EXPECT_EQ(new_file, 0);
  EXPECT_EQ(adr_text, 0);
  EXPECT_STREQ(tek_file, "noname");
  // The status line at (129, 10) shows the name padded with spaces to 13 characters.
  EXPECT_TRUE(shows_text(129, 10, "noname       ", 14, 8));
  EXPECT_TRUE(test::filled(45, 45, 460, 360, 7)) << "the text view is empty";
  // Emptying the message in memory must not touch the file it came from.
  EXPECT_EQ(read("m.$$$"), bytes("a long message"));
}

// "Новый", "Открыть файл" and "Читать из табло" replace the message: a changed one is first
// offered for saving, however it came about.
TEST_F(Menu, WhatReplacesAChangedMessageAsksFirst) {
  // The sixth item, five Downs below "Новый".
  const std::string kRead = "<F1><Down><Down><Down><Down><Down><Enter>";
  // kYes takes the offered "Да" and then the access code; kNo moves to "Нет" first.
  const std::string kYes = "<Enter>" + kCode + "<Enter>", kNo = "<Right><Enter>";
  const struct {
    const char* name;
    std::string item;
    std::string then;      // keys after the answer
    const char* given_up;  // the message once the unsaved one is given up; none: kept
  } items[] = {
      {"Новый", kNew, "", ""},
      {"Открыть файл", kOpen, "<Down><Enter>", "another"},
      // No board on the line: the message stays as it is.
      {"Читать из табло", kRead, "", nullptr},
  };
  const struct {
    const char* name;
    std::vector<std::string> args;
    std::string changes;  // from the start to the changed message
    const char* changed;
    const char* saved_in;
  } starts[] = {
      {"opened from a file", {"a.$$$"}, "<F2>!<Esc>", "!rom a file", "a.$$$"},
      {"typed, saved, changed again",
       {},
       "<F2>from a file<Esc>" + kSave + kCode + "<Enter><F2>!<Esc>",
       "!rom a file",
       "noname.$$$"},
  };
  // Every start is crossed with every item, six cases, each run three ways: to see the question,
  // answering "Нет", and answering "Да".
  for (const auto& start : starts) {
    for (const auto& item : items) {
      SCOPED_TRACE(std::string(start.name) + ", " + item.name);
      std::vector<std::string> args = start.args;
      // The serial port is pointed at /dev/null for every case, items that do not use it included.
      args.push_back("--com1=/dev/null");
      // Each run from the same files.
      const auto fresh = [] {
        write("a.$$$", bytes("from a file"));
        write("b.$$$", bytes("another"));
        // noname.$$$ is removed so that only the typed start's own save, inside its keys, creates
        // it.
        std::filesystem::remove("noname.$$$");
      };
      // Stderr is captured from here across the three runs and dropped after the last.
      fresh();
      ::testing::internal::CaptureStderr();
      run(start.changes + item.item, args);
      EXPECT_TRUE(shows_text(256, 107, "Текущий файл был изменен !"_cp, 15, 1));

      // The unsaved message is given up for the item's result; for "Читать из табло" that result
      // is the changed message itself, "!rom a file".
      const auto given_up = bytes(item.given_up ? item.given_up : start.changed);
      fresh();
      // After "Нет" the file keeps "from a file": for the typed start that is the save made before
      // the last change.
      run(start.changes + item.item + kNo + item.then, args);
      EXPECT_EQ(message(), given_up);
      EXPECT_EQ(read(start.saved_in), bytes("from a file"));

      fresh();
      run(start.changes + item.item + kYes + item.then, args);
      ::testing::internal::GetCapturedStderr();
      // After "Да" the file holds the changed text, where <F2>! wrote over the first character.
      EXPECT_EQ(read(start.saved_in), bytes(start.changed));
      EXPECT_EQ(message(), given_up);
    }
  }
}

TEST_F(Menu, AFailedSaveOfTheQuestionKeepsTheMessageAndTheMenu) {
  write("a.$$$", bytes("from a file"));
  write("b.$$$", bytes("another"));
  // The next file write fails, so the save offered before "Открыть файл" goes wrong; Enter takes
  // "Да", the code is typed, and x closes the error box.
  platform::write_file_fail_next(1);
  ::testing::internal::CaptureStderr();
  run("<F2>!<Esc>" + kOpen + "<Enter>" + kCode + "<Enter>x", {"a.$$$"});
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(message(), bytes("!rom a file"));
  EXPECT_EQ(yes_edit, 1);
  EXPECT_EQ(read("a.$$$"), bytes("from a file"));
  // The menu is back with "Открыть файл" selected, and the grey at (250, 300) shows the file list
  // never opened.
  EXPECT_TRUE(shows_text(406, 67, "Открыть файл"_cp, 15, 5)) << "the menu, no list";
  EXPECT_EQ(px(250, 300), 7);
}

TEST_F(Menu, SaveItemsAskForTheCode) {
  write("m.$$$", bytes("message"));
  const struct {
    const char* name;
    std::string keys;
    const char* saved;  // the file written, or none
    const char* tek_file;
  } cases[] = {
      {"save, right code", kSave + kCode + "<Enter>", "m.$$$", "m.$$$"},
      {"save, wrong code", kSave + "1111x", nullptr, "m.$$$"},
      {"save, Esc", kSave + "<Esc>", nullptr, "m.$$$"},
      {"save as, empty name", kSaveAs + kCode + "<Enter>", ".$$$", ".$$$"},
      {"save as, wrong code", kSaveAs + "5080x", nullptr, "m.$$$"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // m.$$$ is rewritten and ".$$$" removed before each case, so every case starts from the same
    // disk.
    write("m.$$$", bytes("message"));
    fs::remove(".$$$");
    run("<F2>!<Esc>" + c.keys, {"m.$$$"});
    // written names the file the case expects saved, empty when none; the checks below derive each
    // file's bytes from it.
    const std::string written = c.saved ? c.saved : "";
    // Only a save into m.$$$ changes it, to "!essage".
    EXPECT_EQ(read("m.$$$"), bytes(written == "m.$$$" ? "!essage" : "message"));
    EXPECT_EQ(fs::exists(".$$$"), written == ".$$$");
    // A file that is not there is expected to read as no bytes.
    EXPECT_EQ(read(".$$$"), bytes(written == ".$$$" ? "!essage" : ""));
    EXPECT_STREQ(tek_file, c.tek_file);
    // A save clears yes_edit; a refused code or Esc leaves the message marked as changed.
    EXPECT_EQ(yes_edit, c.saved ? 0 : 1);
    EXPECT_EQ(px(400, 50), 7) << "the menu closed";
  }
}

// Screenshots, as a user would take them, checked where the boxes are drawn.
class MenuScreenshot : public ftest::InDirectory {
 protected:
  // Runs the program once, writing a screenshot to the temporary directory, and loads it as
  // palette indices; a failed ASSERT returns only from this helper, so the test body goes on.
  void shoot(const std::string& keys, const std::vector<std::string>& args = {}) {
    const std::string path = test::temp_dir() + "/shot.png";
    std::vector<std::string> all = {"--screenshot=" + path};
    all.insert(all.end(), args.begin(), args.end());
    ASSERT_EQ(test::run_tablo(keys, all), 0);
    img_ = test::read_indexed_png(path);
    ASSERT_TRUE(img_.ok());
  }
  ::testing::AssertionResult text(int x, int y, const char* s, int fg, int bg, int font = 0) {
    // Compares each 8 by 8 cell of s, drawn from x onward, with its glyph in the chosen font,
    // pixel by pixel: a set bit must show fg, a clear one bg.
    const Font& f = test::font_record(font);
    for (int i = 0; s[i]; ++i)
      for (int r = 0; r < 8; ++r)
        for (int col = 0; col < 8; ++col) {
          const auto c = static_cast<std::uint8_t>(s[i]);
          // A glyph takes 16 bytes, one per row with the leftmost pixel in the top bit, and only
          // its first 8 rows are compared; for 'A' (65), row 2 is byte 16 * 65 + 2 = 1042, and col
          // 0 reads bit 7.
          const int want = (f.data[16 * c + r] >> (7 - col)) & 1 ? fg : bg;
          const int got = img_.at(x + 8 * i + col, y + r);
          // The first pixel that differs fails the check, naming the character's index, its
          // position and the colour found.
          if (got != want)
            return ::testing::AssertionFailure() << "character " << i << " at (" << x + 8 * i
                                                 << ", " << y << "): pixel is " << got;
        }
    return ::testing::AssertionSuccess();
  }
  int at(int x, int y) const { return img_.at(x, y); }

  test::IndexedImage img_;
};

TEST_F(MenuScreenshot, TheMenu) {
  // One Down selects "Открыть файл", drawn on 5; the others are on 2.
  shoot("<F1><Down>");
  // The box's outer frame is in 2 from (400, 50) to (544, 148), with a frame in 15 two pixels
  // inside it.
  EXPECT_EQ(at(400, 50), 2);
  EXPECT_EQ(at(544, 148), 2);
  EXPECT_EQ(at(402, 52), 15);
  EXPECT_EQ(at(542, 146), 15);
  EXPECT_EQ(at(470, 119), 15);  // the separator
  EXPECT_EQ(at(403, 118), 2);
  // Items stand 10 pixels apart from y 57; the key hints start at 124, below the separator.
  EXPECT_TRUE(text(406, 57, "Новый"_cp, 15, 2));
  EXPECT_TRUE(text(406, 67, "Открыть файл"_cp, 15, 5));
  EXPECT_TRUE(text(406, 77, "Вставка из файла"_cp, 15, 2));
  EXPECT_TRUE(text(406, 87, "Сохранить файл"_cp, 15, 2));
  EXPECT_TRUE(text(406, 97, "Сохранить как ..."_cp, 15, 2));
  EXPECT_TRUE(text(406, 107, "Читать из табло"_cp, 15, 2));
  EXPECT_TRUE(text(406, 124, "  ESC   - выход"_cp, 0, 2));
  EXPECT_TRUE(text(406, 134, "  ENTER - взять"_cp, 0, 2));
}

TEST_F(MenuScreenshot, TheList) {
  write("a.$$$", bytes("a"));
  write("b.$$$", bytes("b"));
  // Down selects b.$$$, drawn 15 on 3, while a.$$$ keeps the list's own 0 on 14.
  shoot(kOpen + "<Down>");
  EXPECT_EQ(at(250, 100), 14);
  EXPECT_EQ(at(362, 410), 14);
  EXPECT_EQ(at(252, 102), 0);
  EXPECT_EQ(at(360, 408), 0);
  EXPECT_TRUE(text(256, 107, "a.$$$", 0, 14));
  EXPECT_TRUE(text(256, 117, "b.$$$", 15, 3));
}

TEST_F(MenuScreenshot, TheInsertionDialogWithAPreview) {
  // a.$$$ holds two printable bytes, code 1 and font code 18, then x, which the preview draws in
  // font 1.
  write("a.$$$", {'H', 'i', 1, 18, 'x'});
  write("b.$$$", bytes("b"));
  shoot(ftest::kInsert);
  EXPECT_EQ(at(500, 120), 14);
  EXPECT_EQ(at(612, 430), 14);
  EXPECT_EQ(at(502, 122), 0);
  EXPECT_EQ(at(610, 428), 0);
  EXPECT_TRUE(text(506, 127, "a.$$$", 15, 3));
  EXPECT_TRUE(text(506, 137, "b.$$$", 0, 14));
  // Three one-pixel black frames on each side: 245 to 247 on the left and top, 740 - 245 = 495
  // down to 493 on the right, 700 - 245 = 455 down to 453 at the bottom.
  for (int frame = 245; frame <= 247; ++frame) {
    EXPECT_EQ(at(frame, 300), 0);
    EXPECT_EQ(at(740 - frame, 300), 0);
    EXPECT_EQ(at(300, frame), 0);
    EXPECT_EQ(at(300, 700 - frame), 0);
  }
  EXPECT_EQ(at(248, 248), 7);
  EXPECT_TRUE(text(250, 250, "Hi", 1, 7));
  // Cells 2 and 3 start at 250 + 2 * 8 = 266 and hold the two codes in black.
  EXPECT_TRUE(text(266, 250, "\x01\x12", 0, 7));
  // Cell 4, at 250 + 4 * 8 = 282, shows x in font 1, after code 18.
  EXPECT_TRUE(text(282, 250, "x", 1, 7, 1));
}

TEST_F(MenuScreenshot, TheNameField) {
  // The field starts at 294, right after the 11 characters of "Имя файла: " drawn from 206; "ab"
  // follows "noname" and the mark follows the text.
  shoot(kSave + kCode + "ab");
  EXPECT_EQ(at(200, 150), 10);
  EXPECT_EQ(at(368, 192), 10);
  EXPECT_EQ(at(202, 152), 9);
  EXPECT_EQ(at(366, 190), 9);
  EXPECT_TRUE(text(206, 157, "Имя файла: "_cp, 0, 10));
  EXPECT_TRUE(text(206, 175, "Тип файла: .$$$"_cp, 0, 10));
  EXPECT_TRUE(text(294, 157, "nonameab_", 0, 10));
}

TEST_F(MenuScreenshot, TheAccessCodeBox) {
  // The two typed digits show as two asterisks and then the mark, at (254, 187).
  shoot(kSave + "50");
  EXPECT_EQ(at(200, 150), 4);
  EXPECT_EQ(at(344, 202), 4);
  EXPECT_EQ(at(202, 152), 15);
  EXPECT_EQ(at(342, 200), 15);
  EXPECT_TRUE(text(206, 157, "Сохранение  файла"_cp, 15, 4));
  EXPECT_TRUE(text(206, 167, " Пароль доступа?"_cp, 15, 4));
  EXPECT_TRUE(text(254, 187, "**_ ", 0, 4));
}

}  // namespace
