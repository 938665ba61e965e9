#pragma once
// Helpers of the message file tests: a working directory of one's own, runs of the program in
// it, the message as it stands, and the keys that reach each item of the file menu.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "message/message_buffer.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "support/in_directory.h"
#include "support/run.h"
#include "support/screen.h"

namespace ftest {

namespace fs = std::filesystem;

// The file menu's items, reached from the main screen; the right access code.
inline const std::string kNew = "<F1><Enter>";
inline const std::string kOpen = "<F1><Down><Enter>";
inline const std::string kInsert = "<F1><Down><Down><Enter>";
inline const std::string kSave = "<F1><Down><Down><Down><Enter>";
inline const std::string kSaveAs = "<F1><Down><Down><Down><Down><Enter>";
inline const std::string kCode = "5081";

inline std::vector<std::uint8_t> bytes(const std::string& s) { return {s.begin(), s.end()}; }

// The message outside the editor: indices 0 .. xvost, none for the empty message.
inline std::vector<std::uint8_t> message() {
  if (xvost < 0 || (xvost == 0 && text_buf[0] == 0)) return {};
  return {text_buf, text_buf + xvost + 1};
}

// Whether every byte after the message's end is zero.
inline bool zero_after_message() {
  for (int i = xvost + 1; i < kBufferSize; ++i)
    if (i >= 0 && text_buf[i] != 0) return false;
  return true;
}

// Each test works in a fresh directory of its own, which the program takes as its own.
class InDirectory : public test::InDirectory {
 protected:
  // Runs the program on `keys` (with FILE when given) and requires exit code 0.
  static void run(const std::string& keys, const std::vector<std::string>& args = {}) {
    ASSERT_EQ(test::run_tablo(keys, args), 0);
  }
  // Whether a run ended by the program's own end rather than with keys still awaited: a
  // screenshot is only taken while the program waits.
  static bool ended(const std::string& keys, const std::vector<std::string>& args = {}) {
    const std::string shot = test::temp_dir() + "/ended.png";
    std::vector<std::string> all = {"--screenshot=" + shot};
    all.insert(all.end(), args.begin(), args.end());
    EXPECT_EQ(test::run_tablo(keys, all), 0);
    return !fs::exists(shot);
  }
  static void write(const std::string& name, const std::vector<std::uint8_t>& content) {
    test::write_bytes(name, content);
  }
  static std::vector<std::uint8_t> read(const std::string& name) { return test::read_bytes(name); }
};

}  // namespace ftest
