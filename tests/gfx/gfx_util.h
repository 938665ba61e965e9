#pragma once
// Helpers of the graphics kit tests: a clean screen, regions of the screen as text.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "gfx/kit.h"

namespace gfxtest {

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

inline std::vector<std::uint8_t> snapshot() {
  return std::vector<std::uint8_t>(gfx::screen.pixels, gfx::screen.pixels + sizeof gfx::screen.pixels);
}

// Count of pixels that differ from a snapshot outside the rectangle x1..x2 x y1..y2.
inline int changes_outside(const std::vector<std::uint8_t>& before, int x1, int y1, int x2, int y2) {
  int n = 0;
  for (int y = 0; y < gfx::kHeight; ++y)
    for (int x = 0; x < gfx::kWidth; ++x)
      if ((x < x1 || x > x2 || y < y1 || y > y2) && before[y * gfx::kWidth + x] != px(x, y)) ++n;
  return n;
}

inline std::vector<std::uint8_t> read_file(const std::string& path) {
  std::vector<std::uint8_t> out;
  if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
    std::uint8_t chunk[4096];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) out.insert(out.end(), chunk, chunk + n);
    std::fclose(f);
  }
  return out;
}

inline void write_file(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr) << path;
  if (!bytes.empty()) {
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
  }
  std::fclose(f);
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
