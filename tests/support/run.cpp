/*
 * Runs the program's main in this process on a built argument list, after resetting its globals
 * and installing the machine. Also runs shell commands with their output captured in files, makes
 * fresh temporary directories and reads and writes whole files. run_command and the tests share
 * temp_dir for scratch space.
 */
#include "support/run.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "app/tablo_main.h"
#include "shell/program.h"

namespace test {

int run_tablo(const std::string& keys, const std::vector<std::string>& args,
              const platform::Machine& machine) {
  // The headless video and the key script come first, then the caller's arguments.
  std::vector<std::string> words = {"tablo", "--video=headless", "--keys=" + keys};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  // argv ends with a null pointer, as main expects. Its pointers point into words, which lives
  // until tablo_main returns.
  argv.push_back(nullptr);
  reset_program_state();
  platform::machine() = machine;
  // A FILE in another directory makes the program change to it; the tests stay where they are.
  const auto cwd = std::filesystem::current_path();
  const int code = tablo_main(static_cast<int>(words.size()), argv.data());
  std::filesystem::current_path(cwd);
  return code;
}

CommandResult run_command(const std::string& command) {
  const std::string dir = temp_dir();
  // Both streams go to files in a fresh directory and are read back after the command ends.
  const int status = std::system((command + " >" + dir + "/out 2>" + dir + "/err").c_str());
  const auto text = [&](const char* name) {
    const std::vector<std::uint8_t> b = read_bytes(dir + "/" + name);
    return std::string(b.begin(), b.end());
  };
  // A command ended by a signal gives -1 as its code.
  CommandResult r{WIFEXITED(status) ? WEXITSTATUS(status) : -1, text("out"), text("err")};
  std::filesystem::remove_all(dir);
  return r;
}

std::string data_dir() { return TABLO_DATA_DIR; }

std::string temp_dir() {
  // The process id together with a per-process counter names a new directory on each call. The
  // third call in process 4242 gives tablo-test-4242-2. remove_all clears anything left under that
  // name.
  static int counter = 0;
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("tablo-test-" + std::to_string(::getpid()) +
                                                    "-" + std::to_string(counter++));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir.string();
}

std::vector<std::uint8_t> read_bytes(const std::string& path) {
  std::vector<std::uint8_t> out;
  if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
    std::uint8_t chunk[4096];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) out.insert(out.end(), chunk, chunk + n);
    std::fclose(f);
  }
  return out;
}

std::string read_text(const std::string& path) {
  const std::vector<std::uint8_t> bytes = read_bytes(path);
  return {bytes.begin(), bytes.end()};
}

void write_bytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) {
    ADD_FAILURE() << "cannot write " << path;
    return;
  }
  // An empty vector skips the write and leaves an empty file.
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size())
    ADD_FAILURE() << "short write to " << path;
  if (std::fclose(f) != 0) ADD_FAILURE() << "cannot finish " << path;
}

}  // namespace test
