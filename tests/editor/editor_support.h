#pragma once
// Helpers of the editor's tests: runs on key scripts, the buffer's invariants, cells of the text
// view, and message files written for a run.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "message/message_buffer.h"
#include "support/run.h"
#include "support/screen.h"

namespace edtest {

// Top left pixel of the view's cell that shows byte `index` with `golova` at the top left.
inline int cell_x(int index, int top) { return 50 + 8 * ((index - top) % 50); }
inline int cell_y(int index, int top) { return 50 + 10 * ((index - top) / 50); }

// Runs the program on a key script and requires exit code 0; its state stays for the test to
// look at (in most scripts the editor is left waiting for a key).
inline void run(const std::string& keys, const std::vector<std::string>& args = {}) {
  ASSERT_EQ(test::run_tablo(keys, args), 0);
}

// A key script of `key` pressed `n` times.
inline std::string repeat(const std::string& key, int n) {
  std::string keys;
  for (int i = 0; i < n; ++i) keys += key;
  return keys;
}

inline std::vector<std::uint8_t> bytes(const std::string& s) { return {s.begin(), s.end()}; }

// The message of the buffer: indices 0 .. n - 1 where n is the length in the current form.
inline std::vector<std::uint8_t> message(bool editing) {
  int n = editing ? xvost : xvost + 1;
  if (!editing && xvost == 0 && text_buf[0] == 0) n = 0;
  if (n < 0) n = 0;
  return {text_buf, text_buf + n};
}

// Writes a message file and gives its path.
inline std::string write_message(const std::vector<std::uint8_t>& content,
                                 const std::string& name = "long.$$$") {
  const std::string path = test::temp_dir() + "/" + name;
  test::write_bytes(path, content);
  return path;
}

// The invariants that hold while the editor waits for a key.
inline ::testing::AssertionResult editing_invariants() {
  if (!(0 <= adr_text && adr_text <= xvost && xvost <= kCapacity))
    return ::testing::AssertionFailure() << "adr_text " << adr_text << ", xvost " << xvost;
  if (text_buf[xvost] != ' ')
    return ::testing::AssertionFailure() << "end slot holds " << int(text_buf[xvost]);
  for (int i = xvost + 1; i < kBufferSize; ++i)
    if (text_buf[i] != 0)
      return ::testing::AssertionFailure()
             << "byte " << i << " after the end slot is " << int(text_buf[i]);
  if (golova < 0 || golova % 50 != 0) return ::testing::AssertionFailure() << "golova " << golova;
  const int pos = adr_text - golova;
  if (pos < 0 || pos >= 50 * 31)
    return ::testing::AssertionFailure()
           << "cursor " << adr_text << " outside the view from " << golova;
  if (curx != 50 + 8 * (pos % 50) || cury != 50 + 10 * (pos / 50))
    return ::testing::AssertionFailure() << "cursor cell (" << curx << ", " << cury
                                         << ") is not that of " << adr_text << " from " << golova;
  if (MarkBlock == 1 && !(0 <= BegBlock && BegBlock <= EndBlock && EndBlock <= xvost))
    return ::testing::AssertionFailure()
           << "block " << BegBlock << ".." << EndBlock << " with xvost " << xvost;
  return ::testing::AssertionSuccess();
}

}  // namespace edtest
