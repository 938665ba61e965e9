// README's examples, and those of `tablo --help`, run exactly as they are written, as a user
// pastes them into a shell in the source directory: so neither can drift from what works.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/run.h"

namespace {

namespace fs = std::filesystem;

// The lines of README's ```sh blocks: the commands it offers to be pasted.
std::vector<std::string> readme_commands() {
  std::istringstream readme(test::read_text((fs::path(TABLO_SOURCE_DIR) / "README.md").string()));
  std::vector<std::string> commands;
  bool in_block = false;
  for (std::string line; std::getline(readme, line);) {
    if (line.starts_with("```")) {
      in_block = !in_block && line == "```sh";
    } else if (in_block && !line.empty()) {
      commands.push_back(line);
    }
  }
  return commands;
}

// A directory laid out as the source directory after `make run`, as far as the examples use it:
// data/ and build/ (the built programs), with the programs on PATH as after installing them.
class Examples : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = test::temp_dir();
    fs::create_directory_symlink(fs::path(TABLO_SOURCE_DIR) / "data", dir_ / "data");
    fs::create_directory_symlink(fs::path(TABLO_TABLO_EXE).parent_path(), dir_ / "build");
  }
  void TearDown() override { fs::remove_all(dir_); }

  struct Result {
    int code;
    std::string out, err;
  };
  // Runs the command as a shell reads it, without a display: a window example runs headless.
  Result run(const std::string& command) {
    std::ofstream(dir_ / "command.sh") << command << "\n";
    const std::string bin = fs::path(TABLO_TABLO_EXE).parent_path().string();
    const std::string shell = "cd '" + dir_.string() + "' && PATH='" + bin +
                              "':\"$PATH\" TABLO_VIDEO=headless sh command.sh >out 2>err";
    const int status = std::system(shell.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, test::read_text((dir_ / "out").string()),
            test::read_text((dir_ / "err").string())};
  }
  // Whether a run did its whole work: ended with code 0, wrote the files its options name, and
  // an editor without a screenshot read its keys to the end (rather than giving up at start, as
  // on a message file that is not there).
  void expect_worked(const std::string& command) {
    SCOPED_TRACE(command);
    const Result r = run(command);
    EXPECT_EQ(r.code, 0) << r.err;
    static const std::regex output("--(screenshot|record|gif)=([^ ]+)");
    bool writes = false;
    for (std::sregex_iterator m(command.begin(), command.end(), output), end; m != end; ++m) {
      writes = true;
      EXPECT_TRUE(fs::is_regular_file(dir_ / (*m)[2].str())) << (*m)[2] << "\n" << r.err;
    }
    const std::string program = fs::path(command.substr(0, command.find(' '))).filename();
    if (program == "tablo" && !writes) {
      EXPECT_NE(r.err.find("key script used up"), std::string::npos) << r.err;
    }
  }
  fs::path dir_;
};

TEST_F(Examples, EveryReadmeCommandWorksAsWritten) {
  const std::vector<std::string> commands = readme_commands();
  ASSERT_FALSE(commands.empty()) << "README has no ```sh block";
  for (const std::string& command : commands) expect_worked(command);
}

TEST_F(Examples, EveryHelpExampleWorksAsWritten) {
  const Result help = run("tablo --help");
  ASSERT_EQ(help.code, 0);
  const std::size_t at = help.out.find("\nExamples");
  ASSERT_NE(at, std::string::npos) << help.out;
  std::istringstream lines(help.out.substr(at + 1));
  std::string heading;
  std::getline(lines, heading);
  int examples = 0;
  for (std::string line; std::getline(lines, line) && line.starts_with("  tablo");) {
    expect_worked(line.substr(2));
    ++examples;
  }
  EXPECT_GT(examples, 0) << help.out;
}

// The indented lines of a page (README.md, or one of docs/) from one that is `first` up to the
// first line that is not indented, without their indent: a transcript or a script as the page
// shows it. The first such block whose second line is `second`, when that is given.
std::vector<std::string> page_block(const std::string& page, const std::string& first,
                                    const std::string& second = "") {
  std::istringstream readme(test::read_text((fs::path(TABLO_SOURCE_DIR) / page).string()));
  std::vector<std::string> block;
  for (std::string line; std::getline(readme, line);) {
    if (block.empty() && line != "    " + first) continue;
    if (!line.starts_with("    ")) {
      if (second.empty() || (block.size() > 1 && block[1] == second)) break;
      block.clear();
      continue;
    }
    block.push_back(line.substr(4));
  }
  return block;
}

// README's transcript of the text form: each `$ ` command run as shown prints what README shows
// after it (a file it names that is not there is first composed from the text shown for it).
TEST_F(Examples, TheTextFormTranscriptIsWhatTheToolsPrint) {
  const std::vector<std::string> lines = page_block("README.md", "$ tabloctl dump 'shop.$$$'");
  ASSERT_FALSE(lines.empty()) << "README has no transcript of dump";
  for (std::size_t i = 0; i < lines.size();) {
    ASSERT_TRUE(lines[i].starts_with("$ ")) << lines[i];
    const std::string command = lines[i].substr(2);
    std::string shown;
    for (++i; i < lines.size() && !lines[i].starts_with("$ "); ++i) shown += lines[i] + "\n";
    if (command.starts_with("tabloctl dump 'shop.$$$'")) {
      std::ofstream(dir_ / "shop.txt") << shown;
      ASSERT_EQ(run("tabloctl compose shop.txt 'shop.$$$'").code, 0);
    }
    SCOPED_TRACE(command);
    const Result r = run(command);
    EXPECT_EQ(r.code, 0) << r.err;  // check's warnings would make it 5
    EXPECT_EQ(r.out, shown);
    EXPECT_EQ(r.err, "");
  }
}

// The cron script of docs/text-form.md, run as cron runs it: PATH=/usr/bin:/bin and HOME, nothing
// else. The programs are where `cmake --install --prefix ~/.local` puts them; the rate comes from a
// curl of our own, and `send` only says what it was asked to send.
TEST_F(Examples, TheCronScriptWorksWithCronsEnvironment) {
  const std::vector<std::string> script = page_block(
      "docs/text-form.md", "#!/bin/sh", "# board-rate: puts the dollar's rate on the board.");
  ASSERT_GT(script.size(), 2u) << "docs/text-form.md has no board-rate script";
  const fs::path home = dir_ / "home";
  const fs::path bin = home / ".local" / "bin";
  fs::create_directories(bin);
  fs::create_directories(home / "board");
  fs::create_directories(home / "bin");
  std::ofstream(home / ".board-code") << "5081\n";
  auto write_program = [](const fs::path& path, const std::string& text) {
    std::ofstream(path) << text;
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::add);
  };
  std::string rate_script;
  for (const std::string& line : script) rate_script += line + "\n";
  write_program(home / "bin" / "board-rate", rate_script);
  write_program(bin / "curl", "#!/bin/sh\necho 91.5\n");
  write_program(bin / "tabloctl",
                "#!/bin/sh\nif [ \"$1\" = send ]; then echo \"$*\" >\"$HOME/sent\"; "
                "exit 0; fi\nexec '" TABLO_TABLOCTL_EXE "' \"$@\"\n");

  const std::string cron = "env -i HOME='" + home.string() +
                           "' PATH=/usr/bin:/bin SHELL=/bin/sh LOGNAME=cron "
                           "sh -c '$HOME/bin/board-rate' 2>'" +
                           (dir_ / "err").string() + "'";
  EXPECT_EQ(std::system(cron.c_str()), 0) << test::read_text((dir_ / "err").string());
  EXPECT_EQ(test::read_text((home / "sent").string()),
            "send rate.$$$ --port=/dev/ttyUSB0 --code-file=" + (home / ".board-code").string() +
                " --verify\n");
  const Result dump = run("tabloctl dump '" + (home / "board" / "rate.$$$").string() + "'");
  EXPECT_EQ(dump.out, "{Очистка экрана}\n{Шторка}Курс доллара\n{Быстрая набивка}USD = 91.5  {}\n");
}

}  // namespace
