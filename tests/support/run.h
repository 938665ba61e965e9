#pragma once
// Runs the editor program in this process, headless, on a key script, from a fresh state; and the
// files the tests hand to it or read back.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace test {

// Runs `tablo --video=headless --keys=SCRIPT ARGS...` from the program's state at start-up, on
// `machine`, and returns its exit code. The program's globals are left as the run left them, for
// the test to inspect.
int run_tablo(const std::string& keys, const std::vector<std::string>& args = {},
              const platform::Machine& machine = {});

// What a shell command did: its exit code (-1 when it did not exit), its standard output and its
// error stream.
struct CommandResult {
  int code = -1;
  std::string out, err;
};
CommandResult run_command(const std::string& command);

// The directory of the committed data files (fonts, splash, examples).
std::string data_dir();

// A fresh empty directory under the system's temporary directory.
std::string temp_dir();

// The whole file, byte for byte; empty when it cannot be read.
std::vector<std::uint8_t> read_bytes(const std::string& path);
// The same as text.
std::string read_text(const std::string& path);
// Makes the file hold exactly `bytes`; a file that cannot be written fails the test.
void write_bytes(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace test
