#pragma once
// Layer platform/: what the operating system and SDL give the program, and nothing else reaches.
// 8-bit palette PNG files: the palette indices as they are and the palette they are shown with.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/video.h"

namespace platform {

// Writes `width` x `height` palette indices (row by row) with the 256 colours of `palette`
// (6-bit values, widened to 8 bits as v << 2 | v >> 4). Returns false when the file cannot be
// written.
bool write_png_indexed(const std::string& path, const std::uint8_t* pixels, int width, int height,
                       const PaletteData& pal);

// A palette picture read back as it is stored: indices and 8-bit colours, nothing converted.
struct IndexedImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;                  // width * height indices, row by row
  std::vector<std::array<std::uint8_t, 3>> palette;  // as many entries as the file has
};
// Reads an 8-bit palette PNG; nothing when the file is missing, damaged or of another kind.
std::optional<IndexedImage> read_png_indexed(const std::string& path);

// A 6-bit palette value as an 8-bit one.
constexpr std::uint8_t widen6(std::uint8_t v) {
  return static_cast<std::uint8_t>((v & 63) << 2 | (v & 63) >> 4);
}

}  // namespace platform
