// PCX pictures: version 5, run-length encoding, 8 bits per pixel, one plane, the 256-colour
// palette after the picture data (0x0C and 768 bytes).
//
// The header (128 bytes, little endian): 0 manufacturer 0x0A, 1 version 5, 2 encoding 1,
// 3 bits per pixel 8, 4..11 xmin ymin xmax ymax, 12..15 dpi, 16..63 the 16-colour palette,
// 65 planes 1, 66..67 bytes per line (even, at least the width), 68..69 palette info 1.
// The data: each byte with its two top bits set is a run (its low 6 bits the count) of the byte
// that follows it; any other byte is one pixel. A line has `bytes per line` bytes, of which the
// ones past the width are padding.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "gfx/kit.h"
#include "platform/files.h"

namespace {

using i64 = long long;

constexpr std::size_t kHeaderSize = 128;
constexpr std::size_t kMaxRead = 4u << 20;  // no picture the screen shows needs a larger file

unsigned u16(const std::vector<std::uint8_t>& d, std::size_t at) {
  return static_cast<unsigned>(d[at]) | static_cast<unsigned>(d[at + 1]) << 8;
}

void put16(std::uint8_t* p, unsigned v) {
  p[0] = static_cast<std::uint8_t>(v & 0xFF);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}

std::uint8_t to8(std::uint8_t v6) {
  const unsigned v = v6 & 0x3Fu;
  return static_cast<std::uint8_t>(v << 2 | v >> 4);
}

// Run-length encodes one line: runs of at most 63; a byte of 0xC0 or above always as a run.
void encode_line(const std::uint8_t* line, std::size_t n, std::vector<std::uint8_t>& out) {
  std::size_t i = 0;
  while (i < n) {
    const std::uint8_t v = line[i];
    std::size_t run = 1;
    while (i + run < n && run < 63 && line[i + run] == v) ++run;
    if (run > 1 || v >= 0xC0) {
      out.push_back(static_cast<std::uint8_t>(0xC0 | run));
      out.push_back(v);
    } else {
      out.push_back(v);
    }
    i += run;
  }
}

}  // namespace

int pcxput(int /*mode*/, int x, int y, const char* name) {
  if (name == nullptr) return 0;
  const platform::FileBytes file = platform::read_file(name, kMaxRead);
  const std::vector<std::uint8_t>& d = file.bytes;
  if (d.size() < kHeaderSize) return 0;
  if (d[0] != 0x0A || d[1] != 5 || d[2] != 1 || d[3] != 8 || d[65] != 1) return 0;
  const unsigned xmin = u16(d, 4), ymin = u16(d, 6), xmax = u16(d, 8), ymax = u16(d, 10);
  const unsigned bpl = u16(d, 66);
  if (xmax < xmin || ymax < ymin) return 0;
  const i64 width = static_cast<i64>(xmax) - xmin + 1;
  const i64 height = static_cast<i64>(ymax) - ymin + 1;
  if (bpl == 0 || static_cast<i64>(bpl) < width) return 0;

  // Only the lines down to the screen's last row need decoding.
  const i64 visible_lines = std::clamp<i64>(gfx::kHeight - static_cast<i64>(y), 0, height);
  const i64 needed = visible_lines * static_cast<i64>(bpl);
  // Columns of a line that land on the screen.
  const i64 c0 = std::max<i64>(0, -static_cast<i64>(x));
  const i64 c1 = std::min<i64>(width - 1, gfx::kWidth - 1 - static_cast<i64>(x));

  std::size_t pos = kHeaderSize;
  i64 produced = 0;  // bytes of the picture decoded so far
  i64 line = 0, col = 0;
  bool wrote = false;
  bool complete = true;
  while (produced < needed) {
    if (pos >= d.size()) {
      complete = false;
      break;
    }
    std::uint8_t b = d[pos++];
    i64 count = 1;
    if ((b & 0xC0) == 0xC0) {
      count = b & 0x3F;
      if (pos >= d.size()) {
        complete = false;
        break;
      }
      b = d[pos++];
    }
    count = std::min(count, needed - produced);
    while (count > 0) {
      // The part of this run that stays on the current line.
      const i64 n = std::min<i64>(count, static_cast<i64>(bpl) - col);
      const i64 sy = static_cast<i64>(y) + line;
      if (sy >= 0 && sy < gfx::kHeight) {
        const i64 a = std::max(col, c0);
        const i64 e = std::min(col + n - 1, c1);
        if (a <= e) {
          std::uint8_t* p = gfx::screen.pixels + sy * gfx::kWidth + (x + a);
          std::fill(p, p + (e - a + 1), b);
          wrote = true;
        }
      }
      col += n;
      count -= n;
      produced += n;
      if (col == static_cast<i64>(bpl)) {
        col = 0;
        ++line;
      }
    }
  }
  if (wrote) ++gfx::screen.generation;
  return complete ? 1 : 0;
}

int pcxmake(int x1, int y1, int x2, int y2, const char* name) {
  if (name == nullptr) return 0;
  i64 l = x1, t = y1, r = x2, b = y2;
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  if (r < 0 || b < 0 || l >= gfx::kWidth || t >= gfx::kHeight) return 0;
  const i64 w = r - l + 1;
  const i64 h = b - t + 1;
  const i64 bpl = w + (w & 1);             // even
  if (bpl > 65535 || h > 65536) return 0;  // what the header's 16-bit fields cannot say

  std::uint8_t header[kHeaderSize] = {};
  header[0] = 0x0A;
  header[1] = 5;
  header[2] = 1;
  header[3] = 8;
  put16(header + 4, 0);
  put16(header + 6, 0);
  put16(header + 8, static_cast<unsigned>(w - 1));
  put16(header + 10, static_cast<unsigned>(h - 1));
  put16(header + 12, 72);
  put16(header + 14, 72);
  for (int i = 0; i < 16; ++i) {
    header[16 + 3 * i] = to8(palette.c[i].r);
    header[17 + 3 * i] = to8(palette.c[i].g);
    header[18 + 3 * i] = to8(palette.c[i].b);
  }
  header[65] = 1;
  put16(header + 66, static_cast<unsigned>(bpl));
  put16(header + 68, 1);

  std::vector<std::uint8_t> out(header, header + sizeof header);
  std::vector<std::uint8_t> line(static_cast<std::size_t>(bpl));
  for (i64 y = t; y <= b; ++y) {
    std::fill(line.begin(), line.end(), 0);
    if (y >= 0 && y < gfx::kHeight) {
      const std::uint8_t* row = gfx::screen.pixels + y * gfx::kWidth;
      for (i64 x = std::max<i64>(l, 0); x <= std::min<i64>(r, gfx::kWidth - 1); ++x) {
        line[static_cast<std::size_t>(x - l)] = row[x];
      }
    }
    encode_line(line.data(), line.size(), out);
  }
  out.push_back(0x0C);
  for (int i = 0; i < 256; ++i) {
    out.push_back(to8(palette.c[i].r));
    out.push_back(to8(palette.c[i].g));
    out.push_back(to8(palette.c[i].b));
  }
  return platform::write_file(name, out).empty() ? 1 : 0;
}
