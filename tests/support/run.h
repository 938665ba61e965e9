#pragma once
// Runs the editor program in this process, headless, on a key script, from a fresh state.
#include <string>
#include <vector>

namespace test {

// Runs `tablo --video=headless --keys=SCRIPT ARGS...` and returns its exit code. The program's
// globals are left as the run left them, for the test to inspect.
int run_tablo(const std::string& keys, const std::vector<std::string>& args = {});

// The directory of the committed data files (fonts, splash, examples).
std::string data_dir();

// A fresh empty directory under the system's temporary directory.
std::string temp_dir();

}  // namespace test
