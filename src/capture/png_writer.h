#pragma once
// Layer capture/: screenshots and recordings, kept from the frames the platform presents.
// 8-bit palette PNG files: the palette indices as they are and the palette they are shown with.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/video.h"

namespace capture {

// The PNG file of `width` x `height` palette indices (row by row) with the 256 colours of
// `palette`, as `write_png_indexed` writes it; empty when it cannot be made.
std::vector<std::uint8_t> encode_png_indexed(const std::uint8_t* pixels, int width, int height,
                                             const platform::PaletteData& pal);

// Writes `width` x `height` palette indices (row by row) with the 256 colours of `palette`
// (6-bit values, widened to 8 bits as v << 2 | v >> 4), whole or not at all, through the
// platform's safe writer. Returns false when the file cannot be written.
bool write_png_indexed(const std::string& path, const std::uint8_t* pixels, int width, int height,
                       const platform::PaletteData& pal);

}  // namespace capture
