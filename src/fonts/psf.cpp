// Board font files made from PC screen fonts (the console fonts of Linux and DOS).
#include <cstdint>
#include <string>
#include <vector>

#include "fonts/fonts.h"
#include "platform/files.h"

namespace {

constexpr std::size_t kGlyphs = 256;
constexpr std::size_t kRows = 8;
// No 8-dot screen font comes near this; anything bigger is not one.
constexpr std::size_t kLargest = 4u << 20;

std::uint32_t le32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
         static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

// Where the glyphs are and how they are laid out, as the font's header tells.
struct Layout {
  std::size_t offset = 0;    // of glyph 0
  std::size_t count = 0;     // glyphs in the file
  std::size_t charsize = 0;  // bytes per glyph
  std::size_t height = 0;    // rows per glyph
  std::size_t width = 0;     // dots per row
};

// Reads the header; returns what is wrong with it, or "".
std::string read_header(const std::vector<std::uint8_t>& b, Layout& l) {
  if (b.size() >= 4 && b[0] == 0x36 && b[1] == 0x04) {
    // PSF 1: always 8 dots wide, 256 or 512 glyphs, charsize rows of one byte.
    l.offset = 4;
    l.count = (b[2] & 0x01) ? 512 : 256;
    l.charsize = b[3];
    l.height = b[3];
    l.width = 8;
    return "";
  }
  if (b.size() >= 4 && b[0] == 0x72 && b[1] == 0xb5 && b[2] == 0x4a && b[3] == 0x86) {
    if (b.size() < 32) return "truncated header";
    l.offset = le32(b, 8);
    l.count = le32(b, 16);
    l.charsize = le32(b, 20);
    l.height = le32(b, 24);
    l.width = le32(b, 28);
    if (l.offset < 32) return "bad header size " + std::to_string(l.offset);
    return "";
  }
  return "not a PC screen font (PSF 1 or PSF 2)";
}

std::string check_layout(const Layout& l, std::size_t file_size) {
  if (l.width != 8) return "glyphs are " + std::to_string(l.width) + " dots wide, not 8";
  if (l.height < kRows) return "glyphs have " + std::to_string(l.height) + " rows, fewer than 8";
  if (l.charsize != l.height)
    return "glyph size " + std::to_string(l.charsize) + " does not match " +
           std::to_string(l.height) + " rows";
  if (l.count < kGlyphs) return "only " + std::to_string(l.count) + " glyphs, fewer than 256";
  // The sizes come from the file: compare by division so that no product can overflow.
  if (l.offset > file_size || (file_size - l.offset) / l.charsize < l.count)
    return "truncated: the file ends before its last glyph";
  return "";
}

// Eight rows from a glyph of `height` rows. A taller glyph is squeezed: each board row takes its
// share of the source rows, OR-ed together, so that no thin stroke drops out.
void reduce(const std::uint8_t* glyph, std::size_t height, std::uint8_t out[kRows]) {
  for (std::size_t r = 0; r < kRows; ++r) {
    const std::size_t from = r * height / kRows;
    const std::size_t to = (r + 1) * height / kRows;
    std::uint8_t row = 0;
    for (std::size_t s = from; s < to; ++s) row |= glyph[s];
    out[r] = row;
  }
}

}  // namespace

std::string psf_to_fon(const std::string& in_path, const std::string& out_path, bool bold) {
  const platform::FileBytes file = platform::read_file(in_path, kLargest);
  if (file.too_large) return in_path + ": too large for a screen font";
  if (!file.error.empty()) return "cannot open " + in_path + ": " + file.error;
  const std::vector<std::uint8_t>& bytes = file.bytes;

  Layout layout;
  std::string error = read_header(bytes, layout);
  if (error.empty()) error = check_layout(layout, bytes.size());
  if (!error.empty()) return in_path + ": " + error;

  std::vector<std::uint8_t> fon(kGlyphs * kRows);
  for (std::size_t c = 0; c < kGlyphs; ++c) {
    std::uint8_t* rows = &fon[c * kRows];
    reduce(&bytes[layout.offset + c * layout.charsize], layout.height, rows);
    if (bold)
      for (std::size_t r = 0; r < kRows; ++r)
        rows[r] = static_cast<std::uint8_t>(rows[r] | rows[r] >> 1);
  }

  if (const std::string why = platform::write_file(out_path, fon); !why.empty())
    return "cannot create " + out_path + ": " + why;
  return "";
}
