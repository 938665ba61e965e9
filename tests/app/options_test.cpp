/*
 * Tests parse_options, the reader of tablo's command line, through a fixture that clears
 * TABLO_VIDEO, TABLO_COM1 and TABLO_COM2 before each test and restores them after, so the shell's
 * environment cannot change the defaults checked. The fixture's parse copies the TabloOptions
 * result into one flat record: the platform settings plus screenshot, record and args. Each case
 * can then check a single field. The cases cover the defaults, each option alone, words after
 * "--", refused words, environment defaults that the command line overrides, and key scripts read
 * from a file named after "@".
 */
#include "app/options.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "support/run.h"

namespace {

using platform::Video;

// The environment variables the options read, cleared for each test and put back after.
class OptionsTest : public ::testing::Test {
 protected:
  // The order of this array indexes saved_: TearDown restores kNames[i] from saved_[i].
  static constexpr const char* kNames[] = {"TABLO_VIDEO", "TABLO_COM1", "TABLO_COM2"};
  void SetUp() override {
    for (const char* n : kNames) {
      const char* v = std::getenv(n);
      // nullopt records a variable that was unset, so TearDown unsets it again instead of setting
      // it to an empty string.
      saved_.push_back(v ? std::optional<std::string>(v) : std::nullopt);
      unsetenv(n);
    }
  }
  void TearDown() override {
    for (std::size_t i = 0; i < saved_.size(); ++i) {
      if (saved_[i])
        setenv(kNames[i], saved_[i]->c_str(), 1);
      else
        unsetenv(kNames[i]);
    }
  }
  // The command line's options with the platform's settings among them, as one record.
  struct Options : platform::Options {
    std::string screenshot, record;
    std::vector<std::string> args;
  };
  static Options parse(std::initializer_list<std::string> words) {
    const TabloOptions t = parse_options(words);
    Options o;
    // Assigning through a base-class reference copies only the platform::Options part of the
    // record, and the three fields below are filled in by hand.
    static_cast<platform::Options&>(o) = t.platform;
    o.screenshot = t.screenshot;
    o.record = t.record;
    o.args = t.args;
    return o;
  }
  std::vector<std::optional<std::string>> saved_;
};

TEST_F(OptionsTest, DefaultsWithoutWords) {
  const Options o = parse({});
  EXPECT_EQ(o.video, Video::sdl);
  EXPECT_EQ(o.scale, 0);
  EXPECT_FALSE(o.fullscreen);
  EXPECT_FALSE(o.realtime);
  EXPECT_EQ(o.com1, "/dev/ttyS0");
  EXPECT_EQ(o.com2, "/dev/ttyS1");
  EXPECT_TRUE(o.keys.empty() && o.screenshot.empty() && o.record.empty() && o.args.empty());
}

TEST_F(OptionsTest, EachOptionSetsItsField) {
  struct Case {
    std::string word;
    std::function<bool(const Options&)> holds;
  };
  const Case cases[] = {
      {"--video=headless", [](const Options& o) { return o.video == Video::headless; }},
      {"--video=sdl", [](const Options& o) { return o.video == Video::sdl; }},
      {"--scale=3", [](const Options& o) { return o.scale == 3; }},
      {"--fullscreen", [](const Options& o) { return o.fullscreen; }},
      {"--realtime", [](const Options& o) { return o.realtime; }},
      {"--com1=/dev/ttyUSB0", [](const Options& o) { return o.com1 == "/dev/ttyUSB0"; }},
      {"--com2=tcp://board:4001", [](const Options& o) { return o.com2 == "tcp://board:4001"; }},
      {"--keys=<F2>abc<Esc>", [](const Options& o) { return o.keys == "<F2>abc<Esc>"; }},
      {"--keys=", [](const Options& o) { return o.keys.empty(); }},
      {"--screenshot=out.png", [](const Options& o) { return o.screenshot == "out.png"; }},
      {"--record=out.gif", [](const Options& o) { return o.record == "out.gif"; }},
      {"demo.$$$", [](const Options& o) { return o.args == std::vector<std::string>{"demo.$$$"}; }},
      {"-", [](const Options& o) { return o.args == std::vector<std::string>{"-"}; }},
  };
  // Each word is parsed alone, so a case's check sees only what that one option changed from the
  // defaults.
  for (const auto& c : cases) EXPECT_TRUE(c.holds(parse({c.word}))) << c.word;
}

TEST_F(OptionsTest, WordsAfterDoubleDashAreArguments) {
  const Options o = parse({"--scale=2", "--", "--fullscreen"});
  EXPECT_EQ(o.scale, 2);
  EXPECT_FALSE(o.fullscreen);
  EXPECT_EQ(o.args, (std::vector<std::string>{"--fullscreen"}));
  // One message file: a second name, before or after the "--", is refused.
  EXPECT_THROW(parse({"a.$$$", "b.$$$"}), std::invalid_argument);
  // Here "--fullscreen" after "--" is taken as a second file name, so it is refused like "b.$$$".
  EXPECT_THROW(parse({"a.$$$", "--", "--fullscreen"}), std::invalid_argument);
}

TEST_F(OptionsTest, BadOptionsAreRefused) {
  // Refused words include values out of range (a scale of 0 or 17), values that do not parse in
  // full ("2x", the empty one), options missing their value, flags given one, an empty value for
  // options other than --keys, an unknown key name and a key file that cannot be read.
  const char* bad[] = {
      "--bogus",
      "-x",
      "--video=vga",
      "--video",
      "--scale=0",
      "--scale=17",
      "--scale=2x",
      "--scale=",
      "--scale",
      "--fullscreen=1",
      "--realtime=yes",
      "--com1=",
      "--screenshot=",
      "--record",
      "--keys",
      "--keys=<Nope>",
      "--keys=@/nonexistent/keys.txt",
      // Numbers far beyond any integer are refused, not wrapped.
      "--scale=12345678901",
      "--scale=99999999999999999999999",
      "--scale=-2147483648",
  };
  for (const char* word : bad) EXPECT_THROW(parse({word}), std::invalid_argument) << word;
}

TEST_F(OptionsTest, EnvironmentGivesDefaultsTheCommandLineOverrides) {
  setenv("TABLO_VIDEO", "headless", 1);
  setenv("TABLO_COM1", "/dev/pts/7", 1);
  setenv("TABLO_COM2", "tcp://127.0.0.1:9", 1);
  Options o = parse({});
  EXPECT_EQ(o.video, Video::headless);
  EXPECT_EQ(o.com1, "/dev/pts/7");
  EXPECT_EQ(o.com2, "tcp://127.0.0.1:9");
  // A value on the command line replaces the environment's value for the same setting.
  o = parse({"--video=sdl", "--com1=/dev/ttyS3"});
  EXPECT_EQ(o.video, Video::sdl);
  EXPECT_EQ(o.com1, "/dev/ttyS3");

  // A bad value in the environment is refused like a bad option, even when no words are given.
  setenv("TABLO_VIDEO", "cga", 1);
  EXPECT_THROW(parse({}), std::invalid_argument);
}

TEST_F(OptionsTest, KeyScriptFromAFile) {
  const std::string path = test::temp_dir() + "/keys.txt";
  // The file's bytes become the script as they stand, with newlines and UTF-8 text kept.
  std::ofstream(path) << "<F2>Пуск\n<Esc>\n";
  EXPECT_EQ(parse({"--keys=@" + path}).keys, "<F2>Пуск\n<Esc>\n");
}

// Only a regular file of a script's size is read: a device could give bytes without end, a
// pipe could keep the program waiting for ever, a directory is no script at all.
TEST_F(OptionsTest, KeyScriptFileThatIsNoScriptIsRefused) {
  const std::string dir = test::temp_dir();
  const std::string fifo = dir + "/fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string big = dir + "/big.txt";
  // One byte over the limit of 1 << 20 = 1048576 bytes, the number the error message names.
  std::ofstream(big) << std::string((1 << 20) + 1, 'a');
  const struct {
    std::string path;
    const char* says;
  } cases[] = {
      {"/dev/zero", "not a plain file"},
      {fifo, "not a plain file"},
      {dir, "Is a directory"},
      {big, "more than 1048576"},
      {dir + "/absent.txt", "No such file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    try {
      parse({"--keys=@" + c.path});
      ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& e) {
      const std::string what = e.what();
      // Each message names both the path and the reason, so a user can tell which file failed and
      // why.
      EXPECT_NE(what.find(c.path), std::string::npos) << what;
      EXPECT_NE(what.find(c.says), std::string::npos) << what;
    }
  }
  // A script of the largest size is still read.
  std::ofstream(big, std::ios::trunc) << std::string(1 << 20, 'a');
  // Exactly 1 << 20 bytes is accepted, so the size limit includes its own bound.
  EXPECT_EQ(parse({"--keys=@" + big}).keys.size(), 1u << 20);
}

}  // namespace
