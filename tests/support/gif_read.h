#pragma once
// Reads a GIF back frame by frame as it is stored, for checking recordings and renders.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace test {

struct StoredFrame {
  int left, top, width, height;
  int delay_cs;  // -1: the frame carries no time (no graphic control block)
  int disposal;
  bool local_map;
  std::vector<std::uint8_t> pixels;
  std::vector<std::array<int, 3>> map;  // the colours the frame is drawn with
};

// The frames of a GIF; a file that cannot be read fails the test and gives none.
std::vector<StoredFrame> read_gif(const std::string& path, int* width = nullptr,
                                  int* height = nullptr);

}  // namespace test
