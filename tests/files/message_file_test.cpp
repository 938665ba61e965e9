// Message files: what loading drops, what saving writes, the name field, a save that fails, and
// the question about a changed message on Alt-X.
#include "files/message_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "dos/cp866.h"
#include "files_support.h"

namespace {

namespace fs = std::filesystem;
using ftest::bytes;
using ftest::kCode;
using ftest::kSave;
using ftest::kSaveAs;
using ftest::message;
using test::px;
using test::shows_text;

using LoadFile = ftest::InDirectory;
using SaveFile = ftest::InDirectory;
using NameField = ftest::InDirectory;
using FailedSave = ftest::InDirectory;
using ChangedMessage = ftest::InDirectory;

TEST_F(LoadFile, ZeroBytesAreDroppedAndTheRestOfTheBufferIsZero) {
  const struct {
    const char* name;
    std::vector<std::uint8_t> file;
    std::vector<std::uint8_t> loaded;
    int xvost;
  } cases[] = {
      {"zero inside", {0x41, 0x42, 0x00, 0x43}, {0x41, 0x42, 0x43}, 2},
      {"zeros only", {0, 0, 0}, {}, -1},
      {"empty file", {}, {}, -1},
      {"5900 bytes", std::vector<std::uint8_t>(5900, 'A'), std::vector<std::uint8_t>(5900, 'A'),
       5899},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A longer message first, so that its bytes would show behind a shorter one.
    write("long.$$$", std::vector<std::uint8_t>(200, 'Z'));
    write("m.$$$", c.file);
    run(ftest::kOpen + "<Enter>" + ftest::kOpen + "<Down><Enter>");
    EXPECT_STREQ(tek_file, "m.$$$");
    EXPECT_EQ(xvost, c.xvost);
    EXPECT_EQ(message(), c.loaded);
    EXPECT_TRUE(ftest::zero_after_message());
  }
}

TEST_F(SaveFile, WritesTheMessageFromIndex0ToXvost) {
  // The empty message is its one zero byte.
  run(kSave + kCode + "<Enter>");
  EXPECT_EQ(read("noname.$$$"), std::vector<std::uint8_t>{0});
  EXPECT_STREQ(tek_file, "noname.$$$");
  EXPECT_TRUE(shows_text(129, 10, "noname.$$$", 14, 8));

  // A file of zeros loads as xvost -1, which saves as an empty file.
  write("zeros.$$$", {0, 0});
  run(kSave + kCode + "<Enter>", {"zeros.$$$"});
  EXPECT_TRUE(fs::exists("zeros.$$$"));
  EXPECT_TRUE(read("zeros.$$$").empty());

  // What is saved loads back to the same buffer, every byte value but zero included.
  std::vector<std::uint8_t> all;
  for (int b = 1; b < 256; ++b) all.push_back(static_cast<std::uint8_t>(b));
  write("all.$$$", all);
  run("<F2>x<Esc>" + kSaveAs + kCode + "copy<Enter>", {"all.$$$"});
  EXPECT_EQ(yes_edit, 0);
  const std::vector<std::uint8_t> saved(text_buf, text_buf + kBufferSize);
  EXPECT_EQ(read("copy.$$$").size(), all.size());
  run("", {"copy.$$$"});
  EXPECT_EQ(std::vector<std::uint8_t>(text_buf, text_buf + kBufferSize), saved);
}

// "Сохранить файл" with the field as offered writes the file that was opened, whatever its
// name, and no other file.
TEST_F(SaveFile, WritesTheOpenedFileUnderItsRealName) {
  const struct {
    const char* opened;
    const char* other;  // a file that must stay as it is
    const char* field;  // the field as offered, with its mark
    const char* written;
  } cases[] = {
      {"shop.v2.$$$", "shop.$$$", "shop.v2_", "shop.v2.$$$"},
      {"Інфо.$$$", "?нфо.$$$", "?нфо_", "Інфо.$$$"},  // І is not in code page 866
      {"abcdefghijkl.$$$", "abcdefgh.$$$", "abcdefgh_", "abcdefghijkl.$$$"},
      {"my file.$$$", "my.$$$", "my file_", "my file.$$$"},
      // Not a message file: the field's name and the type, as for "noname".
      {"notes.txt", "notes.txt", "notes_", "notes.$$$"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.opened);
    for (const auto& e : fs::directory_iterator(".")) fs::remove(e.path());
    write(c.opened, bytes("opened"));
    if (std::string(c.other) != c.opened) write(c.other, bytes("other"));
    // Opened from the list where it is listed, else from the command line.
    std::string open_keys;
    std::vector<std::string> args;
    const auto listed = platform::list_files(".$$$");
    const auto at = std::find_if(listed.begin(), listed.end(),
                                 [&](const auto& f) { return f.name == c.opened; });
    if (at == listed.end()) {
      args.push_back(c.opened);
    } else {
      open_keys = ftest::kOpen;
      for (auto i = listed.begin(); i != at; ++i) open_keys += "<Down>";
      open_keys += "<Enter>";
    }
    const std::string keys = open_keys + "<F2>!<Esc>" + kSave + kCode;
    run(keys, args);
    EXPECT_TRUE(shows_text(294, 157, cp866::from_utf8(c.field).c_str(), 0, 10));

    run(keys + "<Enter>", args);
    EXPECT_EQ(read(c.written), bytes("!pened"));
    if (std::string(c.written) != c.opened) {
      EXPECT_EQ(read(c.opened), bytes("opened"));
    }
    if (std::string(c.other) != c.opened) {
      EXPECT_EQ(read(c.other), bytes("other"));
    }
    EXPECT_EQ(current_file(), c.written);
    EXPECT_EQ(yes_edit, 0);
  }
}

// What the file is stays: its other names, and a link it was opened through.
TEST_F(SaveFile, KeepsHardLinksAndSymbolicLinks) {
  write("m.$$$", bytes("old"));
  fs::create_hard_link("m.$$$", "n.$$$");
  fs::create_symlink("m.$$$", "link.$$$");
  run("<F2>!<Esc>" + kSave + kCode + "<Enter>", {"link.$$$"});
  EXPECT_TRUE(fs::is_symlink("link.$$$"));
  EXPECT_EQ(fs::hard_link_count("m.$$$"), 2u);
  EXPECT_EQ(read("n.$$$"), bytes("!ld"));
  EXPECT_EQ(current_file(), "link.$$$");
}

// A name typed into the field that names another existing file: "Да" replaces it, "Нет" goes
// back to the field. The current file under its own name asks nothing.
TEST_F(SaveFile, ReplacesAnotherFileOnlyWhenTheOperatorSaysSo) {
  const struct {
    const char* name;
    std::string keys;   // after the access code
    const char* saved;  // the file written; none: nothing yet
    bool asked;
  } cases[] = {
      {"save as another file, Да", kSaveAs + kCode + "other<Enter><Enter>", "other.$$$", true},
      {"save as another file, Нет", kSaveAs + kCode + "other<Enter><Right><Enter>", nullptr, true},
      {"Нет, then a new name",
       kSaveAs + kCode + "other<Enter><Right><Enter><Backspace><Backspace>new<Enter>", "othnew.$$$",
       true},
      {"save as the current file", kSaveAs + kCode + "mine<Enter>", "mine.$$$", false},
      {"save, the current file", kSave + kCode + "<Enter>", "mine.$$$", false},
      {"save, the field edited back to the current name", kSave + kCode + "<Backspace>e<Enter>",
       "mine.$$$", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* name : {"mine.$$$", "other.$$$", "othnew.$$$"}) fs::remove(name);
    write("mine.$$$", bytes("mine"));
    write("other.$$$", bytes("other"));
    run("<F2>!<Esc>" + c.keys, {"mine.$$$"});
    const std::string saved = c.saved ? c.saved : "";
    EXPECT_EQ(read("mine.$$$"), bytes(saved == "mine.$$$" ? "!ine" : "mine"));
    EXPECT_EQ(read("other.$$$"), bytes(saved == "other.$$$" ? "!ine" : "other"));
    EXPECT_EQ(read("othnew.$$$"), bytes(saved == "othnew.$$$" ? "!ine" : ""));
    if (c.saved) {
      EXPECT_EQ(current_file(), c.saved);
    }

    // The question, when it comes, before anything is written.
    const std::string until_enter =
        c.keys.substr(0, c.keys.find("<Enter>", c.keys.find(kCode)) + 7);
    write("other.$$$", bytes("other"));
    run("<F2>!<Esc>" + until_enter, {"mine.$$$"});
    EXPECT_EQ(shows_text(256, 107, "Такой файл уже есть !"_cp, 15, 1), c.asked);
    if (c.asked) {
      EXPECT_TRUE(shows_text(256, 117, "      Заменить ?"_cp, 15, 1));
      EXPECT_TRUE(shows_text(312, 127, "Да"_cp, 15, 4));
      EXPECT_TRUE(shows_text(352, 127, "Нет"_cp, 15, 1));
      EXPECT_EQ(read("other.$$$"), bytes("other"));
    }
  }
}

TEST_F(NameField, StartsFromTheCurrentNameAndTakesOnlyWhatANameCanHold) {
  write("RUN.$$$", bytes("run"));
  write("averyveryverylongname.$$$", bytes("long"));
  const struct {
    const char* file;   // loaded from the command line; none: noname
    const char* keys;   // typed into the field
    const char* field;  // the field on the screen, with its mark
    const char* saved;  // the name of the file written on Enter
  } cases[] = {
      {nullptr, "", "noname_", "noname.$$$"},
      {"RUN.$$$", "", "RUN_", "RUN.$$$"},
      {"averyveryverylongname.$$$", "", "averyver_", "averyveryverylongname.$$$"},
      {"averyveryverylongname.$$$", "<Backspace>", "averyve_", "averyve.$$$"},
      {nullptr, "<Backspace><Backspace>ab", "nonaab_", "nonaab.$$$"},
      {nullptr, "ab1", "nonameab_", "nonameab.$$$"},  // full at 8: the 1 is ignored
      {nullptr, "ab<Backspace>c", "nonameac_", "nonameac.$$$"},
      {"RUN.$$$", "<Backspace><Backspace><Backspace><Backspace>x", "x_", "x.$$$"},
      {"RUN.$$$", "<Left><F1><Del><Alt-X>/\\.:*? <Tab>2", "RUN2_", "RUN2.$$$"},
      {"RUN.$$$", "<Esc>ок", "RUNок_", "RUNок.$$$"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    std::vector<std::string> args;
    if (c.file) args.push_back(c.file);
    run(kSave + kCode + c.keys, args);
    const std::string field = cp866::from_utf8(c.field);
    EXPECT_TRUE(shows_text(294, 157, field.c_str(), 0, 10));
    EXPECT_TRUE(
        test::filled(294 + 8 * static_cast<int>(field.size()), 157, 294 + 8 * 9 - 1, 164, 10))
        << "nothing of a longer text stays behind";

    run(kSave + kCode + c.keys + "<Enter>", args);
    EXPECT_TRUE(fs::exists(c.saved)) << c.saved;
    EXPECT_EQ(current_file(), c.saved);
    EXPECT_EQ(tek_file, cp866::from_utf8(c.saved).substr(0, 13));
  }
}

TEST_F(NameField, CyrillicNameGoesToTheDiskInUtf8AndComesBackInTheList) {
  write("a.$$$", bytes("first"));
  run("<F2>Привет<Esc>" + kSave + kCode +
      "<Backspace><Backspace><Backspace><Backspace><Backspace>"
      "<Backspace>Ёлка<Enter>");
  EXPECT_EQ(read("Ёлка.$$$"), bytes(cp866::from_utf8("Привет")));
  const auto files = platform::list_files(".$$$");
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[1].shown, cp866::from_utf8("Ёлка.$$$"));

  run(ftest::kOpen + "<Down><Enter>");
  EXPECT_STREQ(tek_file, cp866::from_utf8("Ёлка.$$$").c_str());
  EXPECT_TRUE(shows_text(129, 10, cp866::from_utf8("Ёлка.$$$").c_str(), 14, 8));
  EXPECT_EQ(message(), bytes(cp866::from_utf8("Привет")));
}

TEST_F(NameField, CommandLineNameShowsInCodePage866) {
  write("Ёж.$$$", bytes("x"));
  run("", {"Ёж.$$$"});
  EXPECT_STREQ(tek_file, cp866::from_utf8("Ёж.$$$").c_str());
  EXPECT_TRUE(shows_text(129, 10, cp866::from_utf8("Ёж.$$$").c_str(), 14, 8));
}

TEST_F(FailedSave, LeavesTheOldFileAndSaysSo) {
  const std::vector<std::uint8_t> old(3000, 'O');
  const struct {
    const char* name;
    bool directory;  // else the old file, read-only or on a disk that is full
    bool read_only;
  } cases[] = {
      {"a directory of that name", true, false},
      {"a read-only file", false, true},
      {"a full disk", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    write("src.$$$", bytes("new text"));
    // Each run meets the same obstacle.
    auto prepare = [&] {
      fs::remove_all("m.$$$");
      if (c.directory) {
        fs::create_directory("m.$$$");
        return;
      }
      write("m.$$$", old);
      if (c.read_only)
        fs::permissions("m.$$$", static_cast<fs::perms>(0444));
      else
        platform::write_file_fail_next(1);
    };
    // "Да" to replacing what is there.
    prepare();
    ::testing::internal::CaptureStderr();
    run("<F2>!<Esc>" + kSaveAs + kCode + "m<Enter><Enter>", {"src.$$$"});
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("m.$$$ was not saved"), std::string::npos) << err;
    if (!c.directory) {
      EXPECT_EQ(read("m.$$$"), old);
    }
    EXPECT_EQ(yes_edit, 1);
    EXPECT_STREQ(tek_file, "m.$$$");
    EXPECT_EQ(px(160, 100), 4);
    EXPECT_EQ(px(162, 102), 14);
    EXPECT_EQ(px(438, 128), 14);
    EXPECT_TRUE(shows_text(166, 107, "  Ошибка! Файл не сохранен !"_cp, 14, 4));
    EXPECT_TRUE(shows_text(166, 117, "      Нажмите любую клавишу"_cp, 14, 4));
    // Edit's, leaving the editor's and File's beeps; then the box's two.
    EXPECT_EQ(platform::beep_count(), 3 + 2);

    // One key closes the box, with a beep; the menu closes with its own.
    prepare();
    ::testing::internal::CaptureStderr();
    run("<F2>!<Esc>" + kSaveAs + kCode + "m<Enter><Enter>x", {"src.$$$"});
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(platform::beep_count(), 3 + 2 + 1 + 1);
    EXPECT_EQ(px(160, 100), 7);  // the text view again
    EXPECT_TRUE(shows_text(129, 10, "m.$$$", 14, 8));
  }
}

TEST_F(FailedSave, ReadOnlyDirectory) {
  if (::geteuid() == 0) GTEST_SKIP() << "the superuser writes into read-only directories";
  write("m.$$$", bytes("old"));
  fs::permissions(".", static_cast<fs::perms>(0555));
  ::testing::internal::CaptureStderr();
  run("<F2>!<Esc>" + kSave + kCode + "<Enter>", {"m.$$$"});
  ::testing::internal::GetCapturedStderr();
  fs::permissions(".", static_cast<fs::perms>(0755));
  EXPECT_EQ(read("m.$$$"), bytes("old"));
  EXPECT_EQ(px(160, 100), 4);
  EXPECT_EQ(yes_edit, 1);
}

TEST_F(ChangedMessage, AltXAsksOnlyWhenTheMessageChanged) {
  write("m.$$$", bytes("old"));
  // Unchanged: the program ends at once.
  EXPECT_TRUE(ended("<Alt-X>", {"m.$$$"}));

  // Changed: the question, with "Да" chosen.
  EXPECT_FALSE(ended("<F2>!<Esc><Alt-X>", {"m.$$$"}));
  EXPECT_EQ(px(250, 100), 1);
  EXPECT_EQ(px(252, 102), 15);
  EXPECT_EQ(px(464, 140), 15);
  EXPECT_TRUE(shows_text(256, 107, "Текущий файл был изменен !"_cp, 15, 1));
  EXPECT_TRUE(shows_text(256, 117, "      Сохранить ?"_cp, 15, 1));
  EXPECT_TRUE(shows_text(312, 127, "Да"_cp, 15, 4));
  EXPECT_TRUE(shows_text(352, 127, "Нет"_cp, 15, 1));

  run("<F2>!<Esc><Alt-X><Right><Left><Left><Esc><Right><Right>", {"m.$$$"});
  EXPECT_TRUE(shows_text(312, 127, "Да"_cp, 15, 1));
  EXPECT_TRUE(shows_text(352, 127, "Нет"_cp, 15, 4));
}

TEST_F(ChangedMessage, ACloseOfTheWindowIsKeptUntilTheMainLoop) {
  write("m.$$$", bytes("old"));
  // Closed inside the editor: the editor goes on, and the program asks once it is left.
  EXPECT_FALSE(ended("<F2>!<Close>?<Esc>", {"m.$$$"}));
  EXPECT_TRUE(shows_text(256, 107, "Текущий файл был изменен !"_cp, 15, 1));
  EXPECT_EQ(message(), bytes("!?d"));
  EXPECT_TRUE(ended("<F2>!<Close><Esc><Right><Enter>", {"m.$$$"}));
  EXPECT_EQ(read("m.$$$"), bytes("old"));

  // Closed while a dialog has the keys: acted on when the dialog is over.
  EXPECT_FALSE(ended("<F2>!<Esc><F1><Close>", {"m.$$$"}));
  EXPECT_TRUE(ended("<F2>!<Esc><F1><Close><Esc><Right><Enter>", {"m.$$$"}));
  // Unchanged: the program ends without a question.
  EXPECT_TRUE(ended("<F2><Close><Esc>", {"m.$$$"}));
  EXPECT_TRUE(ended("<Close>", {"m.$$$"}));
}

TEST_F(ChangedMessage, TheAnswerDecidesTheSaveAndTheProgramEnds) {
  const struct {
    const char* name;
    std::string answer;
    bool saved;
    int beeps;  // after Edit's two and Exit's one
  } cases[] = {
      {"Нет", "<Right><Enter>", false, 0},
      {"Да, right code", "<Enter>" + kCode + "<Enter>", true, 1},
      {"Да, wrong code", "<Enter>5080x", false, 1},
      {"Да, Esc in the code", "<Enter>50<Esc>", false, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    write("m.$$$", bytes("old"));
    EXPECT_TRUE(ended("<F2>!<Esc><Alt-X>" + c.answer, {"m.$$$"}));
    EXPECT_EQ(read("m.$$$"), c.saved ? bytes("!ld") : bytes("old"));
    EXPECT_EQ(yes_edit, 0);
    EXPECT_EQ(platform::beep_count(), 3 + c.beeps);
  }
}

TEST_F(ChangedMessage, AFailedSaveKeepsTheProgramAndTheMessage) {
  write("m.$$$", bytes("old"));
  run("<F2>!<Esc>", {"m.$$$"});
  const auto changed_screen = test::screen_copy();

  ::testing::internal::CaptureStderr();
  platform::write_file_fail_next(1);
  EXPECT_FALSE(ended("<F2>!<Esc><Alt-X><Enter>" + kCode + "<Enter>x", {"m.$$$"}));
  EXPECT_EQ(read("m.$$$"), bytes("old"));
  EXPECT_EQ(yes_edit, 1);
  EXPECT_EQ(message(), bytes("!ld"));
  EXPECT_EQ(test::screen_copy(), changed_screen) << "every box is gone";

  // Asked again, the save goes through and the program ends.
  platform::write_file_fail_next(1);
  EXPECT_TRUE(
      ended("<F2>!<Esc><Alt-X><Enter>" + kCode + "<Enter>x<Alt-X><Enter>" + kCode + "<Enter>",
            {"m.$$$"}));
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(read("m.$$$"), bytes("!ld"));
}

}  // namespace
