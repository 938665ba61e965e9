// Start-up: the four machine checks, the fonts, the file of the command line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/tablo_main.h"
#include "files/message_file.h"
#include "fonts/fonts.h"
#include "gfx/kit.h"
#include "message/message_buffer.h"
#include "platform/platform.h"
#include "shell/program.h"
#include "support/run.h"
#include "ui/buttons.h"

namespace fs = std::filesystem;

namespace {

using test::write_bytes;

// Each case holds a label for the failure trace, the machine handed to the run and the exact text
// expected on stdout.
struct CheckCase {
  const char* name;
  platform::Machine machine;
  const char* message;
};

// Judging by the labels, the three fields of a machine are the processor, the video memory and
// whether the mode switch succeeds. Each case differs from the others' good values in one field
// only, so only the check for that field should stop the run.
TEST(StartUp, EachMachineCheckPrintsItsMessageAndEndsWithCode1) {
  const CheckCase cases[] = {
      {"old processor", {286, 1024, true}, "386 CPU or better required.\n"},
      {"small video memory", {486, 256, true}, "Not enough memory on video card.\n"},
      {"mode switch fails", {486, 1024, false}, "Could not switch to 640 x 480.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::internal::CaptureStdout();
    // The "<Alt-X>" script matters: Alt-X ends a run with code 0, so if the check failed to stop
    // start-up, the result would be 0, not the expected 1.
    EXPECT_EQ(test::run_tablo("<Alt-X>", {}, c.machine), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.message);
  }
}

TEST(StartUp, NoDisplayIsAnUnsupportedVideoCardWithAHint) {
  const char* display = std::getenv("DISPLAY");
  const std::string saved = display ? display : "";
  // With both display variables gone and SDL forced onto the x11 driver, SDL can find no display.
  // The program is expected to report this as an unsupported video card.
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  setenv("SDL_VIDEODRIVER", "x11", 1);
  // The run goes through tablo_main itself, so it takes a real argv. Each char* points into a
  // string in words, which must outlive argv; data() gives a non-const pointer.
  std::vector<std::string> words = {"tablo", "--video=sdl", "--keys=<Alt-X>"};
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  EXPECT_EQ(tablo_main(static_cast<int>(argv.size()), argv.data()), 1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Video card not supported.\n");
  const std::string err = testing::internal::GetCapturedStderr();
  // The hint on stderr must name both the headless video option and the DISPLAY variable.
  EXPECT_NE(err.find("--video=headless"), std::string::npos);
  EXPECT_NE(err.find("DISPLAY"), std::string::npos);
  unsetenv("SDL_VIDEODRIVER");
  // Only a non-empty saved value is put back; an absent or empty DISPLAY stays unset.
  if (!saved.empty()) setenv("DISPLAY", saved.c_str(), 1);
}

// fon1.fon is left out of the three written fonts. Each file is 2048 bytes, 256 codes of 8 rows,
// so nothing but the missing file can stop the run.
TEST(StartUp, MissingFontFileIsNamedAndEndsWithCode1) {
  const fs::path dir = test::temp_dir();
  for (const char* f : {"fon0.fon", "fon2.fon", "fon3.fon"})
    write_bytes(dir / f, std::vector<std::uint8_t>(2048, 0x55));
  const auto cwd = fs::current_path();
  // The fonts are looked for in the current directory, so the run starts inside the temporary one.
  fs::current_path(dir);
  // Fonts are looked for in the data directory too; hide it by naming a data-less one.
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  // Pointing the data directory at the same folder means fon1.fon cannot be found there either.
  setenv("TABLO_DATA_DIR", dir.c_str(), 1);
  const int code = test::run_tablo("<Alt-X>");
  unsetenv("TABLO_DATA_DIR");
  // Every capture must be collected to end it; this stdout is dropped unchecked.
  testing::internal::GetCapturedStdout();
  const std::string err = testing::internal::GetCapturedStderr();
  // The working directory is restored before any check, so a failure cannot leave later tests
  // running in the temporary folder.
  fs::current_path(cwd);
  EXPECT_EQ(code, 1);
  EXPECT_NE(err.find("fon1.fon"), std::string::npos) << err;
}

// xvost is 0 for an empty message, and text_buf starts with its terminating zero.
TEST(StartUp, WithoutFileTheMessageIsEmptyNonameCom1ReplaceFont0) {
  EXPECT_EQ(test::run_tablo(""), 0);
  EXPECT_EQ(xvost, 0);
  EXPECT_EQ(text_buf[0], 0);
  EXPECT_STREQ(tek_file, "noname");
  EXPECT_EQ(ComPort, 1);
  EXPECT_EQ(vstavka, 0);
  EXPECT_EQ(tek_font, 0);
  EXPECT_EQ(new_file, 0);
}

// The capacity is 5900 bytes, the free count shown for an empty message. A 5900-byte file fits;
// 5901 bytes is one too many.
TEST(StartUp, CommandLineFileOfCapacityLoadsOneByteMoreEndsTheRun) {
  const fs::path dir = test::temp_dir();
  write_bytes(dir / "full.$$$", std::vector<std::uint8_t>(5900, 'A'));
  write_bytes(dir / "over.$$$", std::vector<std::uint8_t>(5901, 'A'));

  EXPECT_EQ(test::run_tablo("", {(dir / "full.$$$").string()}), 0);
  // xvost is the size minus one for a loaded file: 5900 bytes give 5899.
  EXPECT_EQ(xvost, 5899);
  // The byte after the last loaded one stays zero.
  EXPECT_EQ(text_buf[5900], 0);
  EXPECT_STREQ(tek_file, "full.$$$");
  EXPECT_EQ(new_file, 1);

  // The too-large box waits for one key, then the program ends with code 1 and the buffer
  // still holds the empty message.
  // The box can be read: the palette is back while it waits for its key.
  EXPECT_EQ(test::run_tablo("", {(dir / "over.$$$").string()}), 0);
  // The index is row-major: pixel (161, 101) lies at 101 × kWidth + 161.
  EXPECT_EQ(gfx::screen.pixels[101 * gfx::kWidth + 161], 4);
  EXPECT_EQ(palette.c[4].r, default_palette().c[4].r);
  EXPECT_EQ(palette.c[14].g, default_palette().c[14].g);

  // The key "x" answers the box; only after that does the run end with code 1.
  EXPECT_EQ(test::run_tablo("x", {(dir / "over.$$$").string()}), 1);
  EXPECT_EQ(xvost, 0);
  EXPECT_STREQ(tek_file, "noname");
  EXPECT_EQ(platform::beep_count(), 1);  // the loader's beep after the key
}

// Each failed load must print nothing on stdout and one stderr line of the form "tablo: cannot
// open '<path>" followed by the reason. Afterwards tek_file is still "noname".
TEST(StartUp, CommandLineFileThatCannotBeLoadedSaysWhyAndEndsWithCode1) {
  const fs::path dir = test::temp_dir();
  fs::create_directory(dir / "folder.$$$");
  write_bytes(dir / "over.$$$", std::vector<std::uint8_t>(5901, 'A'));
  write_bytes(dir / "locked.$$$", {'A'});
  fs::permissions(dir / "locked.$$$", fs::perms::none);
  const bool root = ::geteuid() == 0;  // reads whatever the permissions say
  const struct Case {
    std::string path;
    std::string keys;
    std::string said;
  } cases[] = {
      {(dir / "absent.$$$").string(), "", "': No such file or directory\n"},
      {(dir / "folder.$$$").string(), "", "': Is a directory\n"},
      {(dir / "over.$$$").string(), "x", "': too large for a message (5901 bytes, at most 5900)\n"},
      {root ? "" : (dir / "locked.$$$").string(), "", "': Permission denied\n"},
  };
  for (const Case& c : cases) {
    // An empty path marks the permission case when running as root, since root can read the file;
    // that case is skipped.
    if (c.path.empty()) continue;
    SCOPED_TRACE(c.path);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // over.$$$ needs the key "x" to answer the too-large box before the error ends the run.
    EXPECT_EQ(test::run_tablo(c.keys, {c.path}), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "tablo: cannot open '" + c.path + c.said);
    EXPECT_STREQ(tek_file, "noname");
  }
}

TEST(StartUp, LongFileNameIsCutTo13Characters) {
  const fs::path dir = test::temp_dir();
  write_bytes(dir / "averyveryverylongname.$$$", {'H', 'i'});
  EXPECT_EQ(test::run_tablo("", {(dir / "averyveryverylongname.$$$").string()}), 0);
  // Only the file name is kept, not its directory, and it is cut to its first 13 characters.
  EXPECT_STREQ(tek_file, "averyveryvery");
}

// tablo_main is called directly so the working directory it leaves behind can be read afterwards.
// "--keys=" gives an empty script.
TEST(StartUp, FileInAnotherDirectoryMakesTheProgramWorkThere) {
  const fs::path dir = test::temp_dir();
  write_bytes(dir / "m.$$$", {'H', 'i'});
  const auto cwd = fs::current_path();
  std::vector<std::string> words = {"tablo", "--video=headless",
                                    "--keys=", (dir / "m.$$$").string()};
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  EXPECT_EQ(tablo_main(static_cast<int>(argv.size()), argv.data()), 0);
  const auto there = fs::current_path();
  fs::current_path(cwd);
  // Both sides are made canonical, because the temporary path may reach the folder through a
  // symbolic link.
  EXPECT_EQ(fs::canonical(there), fs::canonical(dir));
  EXPECT_STREQ(tek_file, "m.$$$");
  EXPECT_EQ(xvost, 1);
}

}  // namespace

namespace {

// Each case checks only that its pieces appear somewhere in the output. An empty piece is always
// found at position 0, so it checks nothing. Help and version end with 0, a bad command line with
// 2.
TEST(CommandLine, HelpPrintsTheOptionsAndBadOptionsAreRefused) {
  const struct {
    std::vector<std::string> words;
    int code;
    const char* out;  // a piece of what stdout shows
    const char* err;  // a piece of what stderr shows
  } cases[] = {
      {{"tablo", "--help"}, 0, "Usage: tablo [options] [FILE]", ""},
      {{"tablo", "-h"}, 0, "--keys=SCRIPT", ""},
      // Names with $$$ pasted from the examples must reach the program whole.
      {{"tablo", "--help"}, 0, "tablo 'data/examples/demo.$$$'\n", ""},
      {{"tablo", "--help"}, 0, "man tablo", ""},
      {{"tablo", "--version"}, 0, "tablo " TABLO_VERSION "\n", ""},
      // A bad command line says what is wrong, then how the command line goes.
      {{"tablo", "--bogus"}, 2, "", "unknown option --bogus\nUsage: tablo [options] [FILE]"},
      {{"tablo", "--scale=0"}, 2, "", "--scale"},
      {{"tablo", "--scale=0"}, 2, "", "Usage: tablo [options] [FILE]"},
      {{"tablo", "a.$$$", "b.$$$"}, 2, "", "not also 'b.$$$'\nUsage: tablo [options] [FILE]"},
      {{"tablo", "--", "a.$$$", "--b"}, 2, "", "not also '--b'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.words[1]);
    // The words are copied because argv needs writable char* and the case is const.
    std::vector<std::string> words = c.words;
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(tablo_main(static_cast<int>(argv.size()), argv.data()), c.code);
    EXPECT_NE(testing::internal::GetCapturedStdout().find(c.out), std::string::npos);
    EXPECT_NE(testing::internal::GetCapturedStderr().find(c.err), std::string::npos);
  }
}

}  // namespace

namespace {

// Files named on the command line are the user's, taken from where the program was started,
// although the program then works in the directory of its message file.
TEST(CommandLine, OutputFilesLandInTheStartingDirectory) {
  // start is the working directory of the run and other holds the message file. The run changes
  // its directory to other while it works.
  const fs::path start = test::temp_dir();
  const fs::path other = test::temp_dir();
  write_bytes(other / "m.$$$", {'H', 'i'});
  std::ofstream(start / "keys.txt") << "<F2><Esc>";
  const auto cwd = fs::current_path();
  fs::current_path(start);
  // The relative names of the key file, the screenshot and the recording must all be resolved
  // against start.
  const int code = test::run_tablo("", {"--keys=@keys.txt", "--screenshot=shot.png",
                                        "--record=run.gif", (other / "m.$$$").string()});
  fs::current_path(cwd);
  EXPECT_EQ(code, 0);
  // A 2-byte message gives xvost 1.
  EXPECT_EQ(xvost, 1);  // the message was loaded
  EXPECT_TRUE(fs::is_regular_file(start / "shot.png"));
  EXPECT_TRUE(fs::is_regular_file(start / "run.gif"));
  EXPECT_FALSE(fs::exists(other / "shot.png"));
  EXPECT_FALSE(fs::exists(other / "run.gif"));
}

// Paths that cannot be opened are refused with code 2 before the run. /dev/full opens but every
// write to it fails with no space left, so that failure only appears as the run ends, with code 1.
TEST(CommandLine, OutputThatCannotBeWrittenIsAFailure) {
  const std::string dir = test::temp_dir();
  const struct {
    std::string option;
    int code;
    std::string says;  // a piece of what stderr shows
  } cases[] = {
      // Refused before the run, as a bad command line.
      {"--screenshot=" + dir + "/no/such/dir/shot.png", 2,
       "cannot write the screenshot " + dir + "/no/such/dir/shot.png: No such file"},
      {"--screenshot=" + dir, 2, "Is a directory"},
      {"--record=" + dir + "/no/such/dir/run.gif", 2, "cannot write the recording"},
      // Found out only as the run ends: still not a success.
      {"--record=/dev/full", 1, "could not be written completely"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.option);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(test::run_tablo("", {c.option}), c.code);
    testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
    // A refused command line must not mention the key script, which shows the run never started.
    if (c.code == 2) {
      EXPECT_EQ(err.find("key script used up"), std::string::npos) << err;
    }
  }
  // Nothing was left behind by the checks.
  EXPECT_TRUE(fs::is_empty(dir));
}

}  // namespace
