#pragma once
// Reads an 8-bit palette PNG back as palette indices and its palette, for checking screenshots.
#include <cstdint>
#include <string>
#include <vector>

namespace test {

struct IndexedImage {
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;   // palette indices, row by row
  std::vector<std::uint8_t> palette;  // r, g, b, 8-bit
  bool ok() const { return width > 0; }
  std::uint8_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

IndexedImage read_indexed_png(const std::string& path);

}  // namespace test
