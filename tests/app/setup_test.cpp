// ./setup on a bare Debian machine: it runs with nothing on PATH but a shell and the packaging
// tools (no make, no compiler), installs make with the rest, as root without sudo; and README
// lists the packages it installs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "support/run.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSource = TABLO_SOURCE_DIR;

void write_script(const fs::path& path, const std::string& body) {
  std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
  fs::permissions(path, fs::perms::owner_all, fs::perm_options::add);
}

// A machine as bare as a fresh container's: bash and the few tools the script uses, dpkg that
// knows of no package, and an apt-get, an id and (when asked) a sudo that write what they were
// asked to do into `log`.
class BareMachine : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = test::temp_dir();
    bin_ = dir_ / "bin";
    fs::create_directory(bin_);
    for (const char* tool : {"bash", "dirname", "grep"}) {
      const auto where = test::run_command(std::string("command -v ") + tool);
      ASSERT_EQ(where.code, 0) << tool;
      fs::create_symlink(where.out.substr(0, where.out.size() - 1), bin_ / tool);
    }
    log_ = (dir_ / "log").string();
    write_script(bin_ / "dpkg-query", "exit 1");
    write_script(bin_ / "apt-get", "echo \"apt-get $*\" >>'" + log_ + "'");
  }
  void TearDown() override { fs::remove_all(dir_); }

  void as_user(int uid, bool with_sudo) {
    write_script(bin_ / "id", "echo " + std::to_string(uid));
    if (with_sudo) write_script(bin_ / "sudo", "echo sudo >>'" + log_ + "'; exec \"$@\"");
  }
  test::CommandResult setup(const std::string& args) {
    return test::run_command("env -i PATH='" + bin_.string() + "' '" +
                             (kSource / "setup").string() + "' " + args);
  }
  std::string log() const { return test::read_text(log_); }

  fs::path dir_, bin_;
  std::string log_;
};

TEST_F(BareMachine, HasNoMake) {
  EXPECT_NE(test::run_command("env -i PATH='" + bin_.string() + "' bash -c 'command -v make'").code,
            0);
}

TEST_F(BareMachine, SetupInstallsMakeAndTheRestAsRootOrThroughSudo) {
  const struct {
    int uid;
    bool sudo;
    int code;
    const char* log;  // what apt-get and sudo were asked to do
  } cases[] = {
      {0, false, 0,
       "apt-get update -qq\n"
       "apt-get install -y -qq --no-install-recommends clang cmake ninja-build make pkg-config "
       "libsdl2-dev libpng-dev libgif-dev\n"},
      {1000, true, 0,
       "sudo\napt-get update -qq\nsudo\n"
       "apt-get install -y -qq --no-install-recommends clang cmake ninja-build make pkg-config "
       "libsdl2-dev libpng-dev libgif-dev\n"},
      {1000, false, 1, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.uid) + (c.sudo ? " with sudo" : ""));
    fs::remove(log_);
    fs::remove(bin_ / "sudo");
    as_user(c.uid, c.sudo);
    const auto r = setup("");
    EXPECT_EQ(r.code, c.code) << r.err;
    EXPECT_EQ(log(), c.log);
    if (c.code == 0)
      EXPECT_NE(r.out.find("installing the Debian packages"), std::string::npos) << r.out;
    else
      EXPECT_NE(r.err.find("run this as root"), std::string::npos) << r.err;
  }
}

TEST_F(BareMachine, DryRunSaysWhatItWouldDoAndDoesNothing) {
  as_user(0, false);
  const auto r = setup("--dry-run test");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("would run: apt-get install -y -qq --no-install-recommends clang cmake "
                       "ninja-build make "),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find(" libgtest-dev "), std::string::npos) << r.out;
  EXPECT_EQ(log(), "");
  EXPECT_EQ(setup("--dry-run nonsense").code, 2);
}

// README's table of the package sets says what the script installs.
TEST_F(BareMachine, ReadmeListsThePackagesOfEachSet) {
  const std::string readme = test::read_text((kSource / "README.md").string());
  for (const char* set : {"run", "test", "fuzz"}) {
    SCOPED_TRACE(set);
    std::smatch row;
    ASSERT_TRUE(std::regex_search(
        readme, row, std::regex(std::string(R"(\n\| `)") + set + R"(`[^|]*\| ([^|\n]+) \|)")))
        << "no row for the set in README";
    std::string listed = setup(std::string("--list ") + set).out;
    std::replace(listed.begin(), listed.end(), '\n', ' ');
    EXPECT_EQ(row[1].str() + " ", listed);
  }
}

// After each ctest run `make test` says why each skipped test was skipped, once for each reason,
// from what GoogleTest printed into ctest's log.
TEST(MakeTest, SaysOnceWhyEachSkippedTestWasSkipped) {
  const fs::path build = test::temp_dir();
  fs::create_directories(build / "Testing" / "Temporary");
  const auto test_output = [](const std::string& name, const std::string& skipped) {
    return "1/3 Testing: " + name + "\n----\n[ RUN      ] " + name + "\n" + skipped +
           (skipped.empty() ? "[       OK ] " : "[  SKIPPED ] ") + name + " (0 ms)\n" +
           "[==========] 1 test from 1 test suite ran. (1 ms total)\n" +
           (skipped.empty() ? ""
                            : "[  SKIPPED ] 1 test, listed below:\n[  SKIPPED ] " + name + "\n") +
           "<end of output>\n";
  };
  std::ofstream(build / "Testing" / "Temporary" / "LastTest.log")
      << test_output("Window.Presents", "/src/window_test.cpp:19: Skipped\nno DISPLAY\n")
      << test_output("Files.Saves", "")
      << test_output("Files.ReadOnly", "/src/files_test.cpp:129: Skipped\nthe superuser\nwrites\n")
      << test_output("Window.Keys", "/src/window_test.cpp:19: Skipped\nno DISPLAY\n")
      << test_output("Fonts.Bare", "/src/psf_test.cpp:9: Skipped\n\n");
  const auto r = test::run_command("'" + (kSource / "scripts" / "skipped.sh").string() + "' '" +
                                   build.string() + "'");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out,
            "skipped (no DISPLAY): Window.Presents, Window.Keys\n"
            "skipped (the superuser writes): Files.ReadOnly\n"
            "skipped (no reason given): Fonts.Bare\n");
  // A run that skipped nothing, and a build that ran no test, say nothing.
  std::ofstream(build / "Testing" / "Temporary" / "LastTest.log") << test_output("Files.Saves", "");
  EXPECT_EQ(test::run_command("'" + (kSource / "scripts" / "skipped.sh").string() + "' '" +
                              build.string() + "'")
                .out,
            "");
  fs::remove_all(build);
  EXPECT_EQ(test::run_command("'" + (kSource / "scripts" / "skipped.sh").string() + "' '" +
                              build.string() + "'")
                .code,
            0);
}

}  // namespace
