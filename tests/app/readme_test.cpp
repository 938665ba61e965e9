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

std::string slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The lines of README's ```sh blocks: the commands it offers to be pasted.
std::vector<std::string> readme_commands() {
  std::istringstream readme(slurp(fs::path(TABLO_SOURCE_DIR) / "README.md"));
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
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, slurp(dir_ / "out"), slurp(dir_ / "err")};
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

}  // namespace
