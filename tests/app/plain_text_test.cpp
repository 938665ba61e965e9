// tabloctl dump, compose and check, run as a script runs them: round trips through files, each
// error with its place and exit code, and what check reports.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/run.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Single quotes keep the shell from expanding the `$$$` in message file names such as every.$$$
// and from splitting paths on spaces.
std::string in_quotes(const std::string& s) { return "'" + s + "'"; }

// Each test gets a fresh temporary directory from SetUp, and TearDown deletes it with everything
// the commands wrote there.
class PlainText : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = test::temp_dir(); }
  void TearDown() override { fs::remove_all(dir_); }

  std::string path(const std::string& name) const { return dir_ + "/" + name; }
  // Writes the text in binary mode so its UTF-8 bytes and newlines reach tabloctl unchanged; the
  // default name in.txt is the one compose's error messages are expected to start with.
  std::string text_file(const std::string& text, const std::string& name = "in.txt") const {
    std::ofstream(path(name), std::ios::binary) << text;
    return path(name);
  }
  static test::CommandResult tabloctl(const std::string& args) {
    return test::run_command(std::string("'" TABLO_TABLOCTL_EXE "' ") + args);
  }
  std::string read_text(const std::string& file) const {
    const Bytes b = test::read_bytes(file);
    return {b.begin(), b.end()};
  }

  std::string dir_;
};

TEST_F(PlainText, DumpThenComposeGivesBackEveryFileByteForByte) {
  // For each of the four font codes 17 to 20, the font byte is followed by every byte from 1 to
  // 255, giving 4 × 256 = 1024 bytes; byte 0 is left out because dump drops zero bytes, as the
  // next test shows.
  Bytes every_byte;
  for (std::uint8_t font = 17; font <= 20; ++font) {
    every_byte.push_back(font);
    for (int b = 1; b <= 255; ++b) every_byte.push_back(static_cast<std::uint8_t>(b));
  }
  test::write_bytes(path("every.$$$"), every_byte);
  for (const std::string& file : {test::data_dir() + "/examples/demo.$$$", path("every.$$$")}) {
    SCOPED_TRACE(file);
    const auto dump = tabloctl("dump " + in_quotes(file));
    ASSERT_EQ(dump.code, 0) << dump.err;
    EXPECT_EQ(dump.err, "");
    // `-` makes compose read standard input, here redirected from the dumped text, so the round
    // trip goes through a file just as a script would pipe it.
    const auto compose = tabloctl("compose - " + in_quotes(path("back.$$$")) + " <" +
                                  in_quotes(text_file(dump.out, "dumped.txt")));
    ASSERT_EQ(compose.code, 0) << compose.err;
    EXPECT_EQ(test::read_bytes(path("back.$$$")), test::read_bytes(file));
  }
}

TEST_F(PlainText, DumpStartsALinePerScreenGroupAndSaysWhatItLeavesOut) {
  // Byte 18 is expected to dump as {font 2}, byte 7 as {Пауза 1 секунда}, 30 as {Шторка} starting
  // a new line, and 22 as {Быстрая набивка}; the literal '{' comes out doubled and the trailing
  // space is followed by {}.
  test::write_bytes(path("shop.$$$"),
                    {18, 'O', 'K', 0, 7, 30, 'A', ' ', 0, 22, ' ', 'x', '{', ' '});
  const auto r = tabloctl("dump " + in_quotes(path("shop.$$$")));
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out, "{font 2}OK{Пауза 1 секунда}\n{Шторка}A {Быстрая набивка} x{{ {}\n");
  // Zero bytes are left out as loading leaves them out, and said so.
  EXPECT_NE(r.err.find("2 zero bytes left out"), std::string::npos) << r.err;

  // 5901 bytes is one past the 5900 a message may hold; dump still prints every byte and exits 0,
  // giving only a note on standard error.
  test::write_bytes(path("big.$$$"), Bytes(5901, 'x'));
  const auto big = tabloctl("dump " + in_quotes(path("big.$$$")));
  EXPECT_EQ(big.code, 0);
  EXPECT_EQ(big.out, std::string(5901, 'x') + "\n");
  EXPECT_NE(big.err.find("too large for a message (5901 bytes, at most 5900)"), std::string::npos);
}

TEST_F(PlainText, ComposeNamesTheLineAndColumnOfWhatIsWrongAndWritesNothing) {
  // The output file is set to "old" beforehand so each failed compose can be shown to leave it
  // untouched.
  test::write_bytes(path("out.$$$"), {'o', 'l', 'd'});
  struct Case {
    std::string text;
    const char* says;
  };
  // Columns count characters, not bytes: in "Цена 5 €" the sign is the 8th character although the
  // Cyrillic letters take two UTF-8 bytes each; an unclosed brace is placed where the '{' opens,
  // and the over-long message at the first character past 5900.
  const Case cases[] = {
      {"{Шторка}Цены\n  {Штора}", "in.txt:2:3: unknown name {Штора}"},
      {"ok\n{Пауза 1 секунда", "in.txt:2:1: '{' is not closed"},
      {"Цена 5 €", "in.txt:1:8: '€' (U+20AC) has no form in code page 866"},
      {std::string(5901, 'A'), "in.txt:1:5901: the message is longer than 5900 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    const auto r =
        tabloctl("compose " + in_quotes(text_file(c.text)) + " " + in_quotes(path("out.$$$")));
    // Exit code 3 marks an error in the text, as opposed to 1 for files and 2 for the command line
    // in a later test.
    EXPECT_EQ(r.code, 3);
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_EQ(read_text(path("out.$$$")), "old");
  }
  // Standard input is named so.
  const auto r =
      tabloctl("compose - " + in_quotes(path("out.$$$")) + " <" + in_quotes(text_file("a\n\n{x}")));
  EXPECT_EQ(r.code, 3);
  EXPECT_NE(r.err.find("stdin:3:1: unknown name {x}"), std::string::npos) << r.err;
}

TEST_F(PlainText, ComposeReplacesAFileOnlyWithAWholeNewOne) {
  const std::string out = path("rate.$$$");
  test::write_bytes(out, {'o', 'l', 'd'});
  // An unusual mode lets the test see that the replacement keeps the permissions of the file it
  // replaces.
  chmod(out.c_str(), 0640);
  const auto r =
      tabloctl("compose " + in_quotes(text_file("{Шторка}USD = 91.5\n")) + " " + in_quotes(out));
  ASSERT_EQ(r.code, 0) << r.err;
  // {Шторка} becomes the single byte 0x1E and the text's final newline adds no byte.
  EXPECT_EQ(read_text(out), "\x1EUSD = 91.5");
  struct stat st {};
  ASSERT_EQ(stat(out.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  // Nothing is left beside it.
  int files = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_)) ++files;
  // Only in.txt and rate.$$$ may remain, so no temporary file written during the replacement is
  // left behind.
  EXPECT_EQ(files, 2);

  // An empty text is the empty message: an empty file.
  ASSERT_EQ(tabloctl("compose - " + in_quotes(out) + " </dev/null").code, 0);
  EXPECT_TRUE(test::read_bytes(out).empty());
}

TEST_F(PlainText, FilesThatCannotBeReadOrWrittenAndBadCommandLines) {
  const std::string text = text_file("ok");
  fs::create_directory(path("sub"));
  struct Case {
    std::string args;
    int code;
    const char* says;
  };
  // Exit code 1 covers files that cannot be read or written, and 2 a bad command line; each
  // message only has to contain the given words.
  const Case cases[] = {
      {"dump " + in_quotes(path("missing.$$$")), 1, "No such file"},
      {"dump " + in_quotes(path("sub")), 1, "Is a directory"},
      {"check " + in_quotes(path("missing.$$$")), 1, "No such file"},
      {"compose " + in_quotes(path("missing.txt")) + " " + in_quotes(path("x.$$$")), 1,
       "No such file"},
      {"compose " + in_quotes(text) + " " + in_quotes(path("no/dir/x.$$$")), 1, "no/dir/x.$$$"},
      {"compose " + in_quotes(text) + " " + in_quotes(path("sub")), 1, "not a plain file"},
      {"dump", 2, "Usage: tabloctl dump FILE"},
      {"dump a b", 2, "Usage: tabloctl dump"},
      {"compose " + in_quotes(text), 2, "Usage: tabloctl compose"},
      {"check --all x", 2, "unknown option --all"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const auto r = tabloctl(c.args);
    EXPECT_EQ(r.code, c.code);
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
  // The case whose text file is missing must not have created the output file.
  EXPECT_FALSE(fs::exists(path("x.$$$")));
  const std::string demo = test::data_dir() + "/examples/demo.$$$";
  // /dev/full makes every write to standard output fail, so dump has to notice the failed write
  // and exit 1 rather than 0.
  EXPECT_EQ(
      test::run_command("('" TABLO_TABLOCTL_EXE "' dump " + in_quotes(demo) + " >/dev/full)").code,
      1);
}

TEST_F(PlainText, CheckReportsTheMessageAndWarnsBeforeItIsSent) {
  const std::string rate = path("rate.$$$");
  ASSERT_EQ(
      tabloctl("compose " + in_quotes(text_file("{Шторка}USD = 91.5")) + " " + in_quotes(rate))
          .code,
      0);
  const auto r = tabloctl("check " + in_quotes(rate));
  // Exit code 5 means check found something to warn about; the report still goes to standard
  // output.
  EXPECT_EQ(r.code, 5);
  // The message is 0x1E plus the 10 characters "USD = 91.5", so 11 bytes and 5900 − 11 = 5889
  // free; the warning says the Шторка group has only those 10 bytes before the end.
  EXPECT_EQ(r.out, rate +
                       ": 11 bytes of 5900 (5889 free), plays in 3.8 s\n"
                       "effects: \"Шторка\" 1\n"
                       "fonts: 1\n"
                       "warning: byte 0: the screen group of \"Шторка\" has 10 bytes before "
                       "the end of the message\n");

  const std::string fine = path("fine.$$$");
  ASSERT_EQ(tabloctl("compose " +
                     in_quotes(text_file("{font 2}Цена{Шторка}  91.50 руб {Пауза 1 секунда}"
                                         "{Очистка экрана}{Шторка}До завтра   ")) +
                     " " + in_quotes(fine))
                .code,
            0);
  const auto f = tabloctl("check " + in_quotes(fine));
  EXPECT_EQ(f.code, 0) << f.out;
  EXPECT_NE(f.out.find("effects: \"Очистка экрана\" 1, \"Пауза 1 секунда\" 1, \"Шторка\" 2\n"),
            std::string::npos)
      << f.out;
  EXPECT_NE(f.out.find("fonts: 2\n"), std::string::npos) << f.out;
  EXPECT_EQ(f.out.find("warning"), std::string::npos);

  // One byte over the limit: check reports it as not played, warns, and exits 5.
  test::write_bytes(path("big.$$$"), Bytes(5901, 'x'));
  const auto big = tabloctl("check " + in_quotes(path("big.$$$")));
  EXPECT_EQ(big.code, 5);
  EXPECT_NE(big.out.find("5901 bytes of 5900 (1 over), not played\n"), std::string::npos);
  EXPECT_NE(big.out.find("warning: the file holds 5901 bytes, more than the 5900 the editor loads"),
            std::string::npos);
}

// The word after `before` in `out`.
std::string word_after(std::string out, const std::string& before) {
  const auto at = out.find(before);
  // "?" matches no real number, so a missing label makes the comparison fail rather than silently
  // pass.
  if (at == std::string::npos) return "?";
  out = out.substr(at + before.size());
  // The word ends at the next space or newline, or at the end of the text when neither follows.
  return out.substr(0, out.find_first_of(" \n"));
}

TEST_F(PlainText, CheckTimesThePlayAsRenderDoes) {
  for (const std::string& file :
       {test::data_dir() + "/examples/demo.$$$",
        text_file("{Быстрая набивка}  Весь день ABC{Стирание по одному}", "m.txt")}) {
    SCOPED_TRACE(file);
    std::string message = file;
    // A text file is first composed into m.$$$, because check and render are both given the
    // message file.
    if (file.ends_with(".txt")) {
      message = path("m.$$$");
      ASSERT_EQ(tabloctl("compose " + in_quotes(file) + " " + in_quotes(message)).code, 0);
    }
    const auto check = tabloctl("check " + in_quotes(message));
    const auto render = tabloctl("render " + in_quotes(message));
    ASSERT_EQ(render.code, 0) << render.err;
    // Adding 50 before dividing rounds render's milliseconds to the nearest tenth of a second:
    // 3840 ms gives 38, shown as "3.8", while 3850 ms gives 39.
    const int tenths = (std::stoi(word_after(render.out, "total: ")) + 50) / 100;
    EXPECT_EQ(word_after(check.out, "plays in "),
              std::to_string(tenths / 10) + "." + std::to_string(tenths % 10))
        << check.out << render.out;
  }
}

}  // namespace
