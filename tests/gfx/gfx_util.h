#pragma once
// Helpers of the graphics kit tests: a clean screen to paint on, regions of the screen as text,
// files that go away with the test. Copies of the screen and whole files come from support/.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "gfx/kit.h"
#include "support/run.h"
#include "support/screen.h"

namespace gfxtest {

// The screen's pixel (x, y) to paint as well as read: the kit's tests lay their patterns down
// through it (test::px only reads).
inline std::uint8_t& px(int x, int y) { return gfx::screen.pixels[y * gfx::kWidth + x]; }

inline void clear_screen(std::uint8_t value = 0) {
  std::memset(gfx::screen.pixels, value, sizeof gfx::screen.pixels);
}

// One character per pixel: '.' for 0, '0'..'9' and 'a'..'z' for 1..35 ('0' is unused),
// '#' above.
inline char glyph_of(std::uint8_t v) {
  if (v == 0) return '.';
  if (v < 10) return static_cast<char>('0' + v);
  if (v < 36) return static_cast<char>('a' + v - 10);
  return '#';
}

// The rectangle x1..x2 x y1..y2 (inside the screen) as lines of text, each ended by '\n'.
inline std::string region(int x1, int y1, int x2, int y2) {
  std::string s;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) s += glyph_of(px(x, y));
    s += '\n';
  }
  return s;
}

// Count of pixels that differ from a copy of the screen (test::screen_copy) outside the rectangle
// x1..x2 x y1..y2.
inline int changes_outside(const std::vector<std::uint8_t>& before, int x1, int y1, int x2,
                           int y2) {
  int n = 0;
  for (int y = 0; y < gfx::kHeight; ++y)
    for (int x = 0; x < gfx::kWidth; ++x)
      if ((x < x1 || x > x2 || y < y1 || y > y2) && before[y * gfx::kWidth + x] != px(x, y)) ++n;
  return n;
}

// A fresh directory for one test's files, removed when the object goes.
class TempDir {
 public:
  TempDir() {
    static int counter = 0;
    path_ = (std::filesystem::temp_directory_path() /
             ("tablo-gfx-" + std::to_string(::getpid()) + "-" + std::to_string(counter++)))
                .string();
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Every kit test starts on a black screen with the default palette.
class KitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clear_screen();
    palette = default_palette();
  }
};

}  // namespace gfxtest
