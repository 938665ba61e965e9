// The graphics kit's screen, drawing, text, raster blocks and scrolls. Every operation clips:
// coordinates are widened to 64 bits (128 for the line's products) before any arithmetic, so
// no value of an `int` argument can overflow or reach outside the screen or a block.
#include "gfx/kit.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "gfx/retrace.h"

namespace {

using i64 = long long;
// The line's products 2 * i * d_minor can reach about 2^65 when the ends lie near the limits of
// int, which is past 64 bits; a 128-bit integer holds them.
__extension__ typedef __int128 i128;

using gfx::kHeight;
using gfx::kWidth;

// Rows of kWidth one-byte pixels lie end to end; y and the column added to the result must already
// be on the screen, since nothing here checks them.
std::uint8_t* row_ptr(i64 y) { return gfx::screen.pixels + y * kWidth; }

// Called once for each operation that wrote pixels, not once for each pixel; an operation that
// wrote nothing leaves the generation as it was.
void bump() { ++gfx::screen.generation; }

// Orders a rectangle's corners and clips it to the screen; false when nothing is left.
bool clip_rect(i64& x1, i64& y1, i64& x2, i64& y2) {
  // Corners may come in any order: (10, 5)-(2, 0) becomes (2, 0)-(10, 5) before clipping.
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  x1 = std::max<i64>(x1, 0);
  y1 = std::max<i64>(y1, 0);
  x2 = std::min<i64>(x2, kWidth - 1);
  y2 = std::min<i64>(y2, kHeight - 1);
  // A rectangle wholly off the screen ends inverted: x from kWidth + 10 to kWidth + 20 gives x1 =
  // kWidth + 10 > x2 = kWidth - 1, so the result is false.
  return x1 <= x2 && y1 <= y2;
}

// Fills a rectangle (any corners, any size) clipped to the screen; true when a pixel was set.
bool fill(i64 x1, i64 y1, i64 x2, i64 y2, std::uint8_t colour) {
  // After clip_rect the corners are ordered and on the screen, so each memset writes at least one
  // byte and stays inside its row.
  if (!clip_rect(x1, y1, x2, y2)) return false;
  for (i64 y = y1; y <= y2; ++y)
    std::memset(row_ptr(y) + x1, colour, static_cast<std::size_t>(x2 - x1 + 1));
  return true;
}

// Only the low byte counts: 0x10F draws as 0x0F, and -1 draws as 0xFF.
std::uint8_t colour_of(int colour) { return static_cast<std::uint8_t>(colour & 0xFF); }

// Block storage: a hidden header in front of the RasterBlock records the bytes that follow it.
struct alignas(std::max_align_t) BlockHeader {
  std::size_t capacity;
};
constexpr std::size_t kHeaderBytes = sizeof(BlockHeader);

// Valid only for a pointer that blkalloc returned; it steps back over the header to the start of
// the allocation.
BlockHeader* header_of(const RasterBlock* b) {
  return reinterpret_cast<BlockHeader*>(
      const_cast<unsigned char*>(reinterpret_cast<const unsigned char*>(b)) - kHeaderBytes);
}

}  // namespace

// ---- Drawing ------------------------------------------------------------------------------

void drwpoint(int /*mode*/, int colour, int x, int y) {
  if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return;
  row_ptr(y)[x] = colour_of(colour);
  bump();
}

// Bresenham's line from (x1, y1) to (x2, y2), both ends included. Along the major axis step i
// (0..d_major) the minor coordinate moves by floor((2 * i * d_minor + d_major) / (2 * d_major)),
// i.e. i * d_minor / d_major rounded half up, which is the pixel Bresenham's error term picks.
// Only the steps whose major coordinate is on the screen are visited (at most 640).
void drwline(int /*mode*/, int colour, int x1, int y1, int x2, int y2) {
  const std::uint8_t c = colour_of(colour);
  // The differences are taken in 64 bits, because x2 - x1 with INT_MAX and INT_MIN would overflow
  // an int.
  const i64 dx = std::llabs(static_cast<i64>(x2) - x1);
  const i64 dy = std::llabs(static_cast<i64>(y2) - y1);
  const i64 sx = x2 >= x1 ? 1 : -1;
  const i64 sy = y2 >= y1 ? 1 : -1;
  // Ties go to x, so a 45-degree line steps along x.
  const bool x_major = dx >= dy;
  const i64 major0 = x_major ? x1 : y1;
  const i64 minor0 = x_major ? y1 : x1;
  const i64 smaj = x_major ? sx : sy;
  const i64 smin = x_major ? sy : sx;
  const i64 dmaj = x_major ? dx : dy;
  const i64 dmin = x_major ? dy : dx;
  const i64 major_limit = (x_major ? kWidth : kHeight) - 1;
  const i64 minor_limit = (x_major ? kHeight : kWidth) - 1;
  // Steps i with 0 <= major0 + smaj * i <= major_limit.
  i64 lo = smaj > 0 ? -major0 : major0 - major_limit;
  i64 hi = smaj > 0 ? major_limit - major0 : major0;
  lo = std::max<i64>(lo, 0);
  hi = std::min<i64>(hi, dmaj);
  bool wrote = false;
  for (i64 i = lo; i <= hi; ++i) {
    const i64 major = major0 + smaj * i;
    // With dmaj = 4 and dmin = 1, steps 0..4 give off = 0, 0, 1, 1, 1, ending exactly at dmin;
    // dmaj = 0 is a single point.
    const i64 off = dmaj == 0 ? 0
                              : static_cast<i64>((2 * static_cast<i128>(i) * dmin + dmaj) /
                                                 (2 * static_cast<i128>(dmaj)));
    const i64 minor = minor0 + smin * off;
    // A pixel whose minor coordinate is off the screen is skipped, and the rest of the line still
    // draws.
    if (minor < 0 || minor > minor_limit) continue;
    const i64 x = x_major ? major : minor;
    const i64 y = x_major ? minor : major;
    row_ptr(y)[x] = c;
    wrote = true;
  }
  if (wrote) bump();
}

void drwbox(int /*mode*/, int colour, int x1, int y1, int x2, int y2) {
  const std::uint8_t c = colour_of(colour);
  i64 l = x1, t = y1, r = x2, b = y2;
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  // Each side is a separate clipped fill, so a box that is partly off the screen still shows its
  // visible edges.
  bool wrote = fill(l, t, r, t, c);
  wrote |= fill(l, b, r, b, c);
  wrote |= fill(l, t, l, b, c);
  wrote |= fill(r, t, r, b, c);
  if (wrote) bump();
}

void drwfillbox(int /*mode*/, int colour, int x1, int y1, int x2, int y2) {
  if (fill(x1, y1, x2, y2, colour_of(colour))) bump();
}

// ---- Text ---------------------------------------------------------------------------------

void drwstring(int /*mode*/, int fg, int bg, const char* text, int x, int y) {
  if (text == nullptr) return;
  const i64 w = gfx::kit_state.font.width;
  const i64 h = gfx::kit_state.font.height;
  if (w == 0 || h == 0) return;
  const std::uint8_t f = colour_of(fg);
  const std::uint8_t g = colour_of(bg);
  // Rows of a cell that are on the screen.
  const i64 r0 = std::max<i64>(0, -static_cast<i64>(y));
  const i64 r1 = std::min<i64>(h - 1, kHeight - 1 - static_cast<i64>(y));
  if (r0 > r1) return;
  bool wrote = false;
  for (i64 i = 0; text[i] != '\0'; ++i) {
    const i64 cx = x + i * w;
    // Cells start at x + i * w, so once one starts past the right edge no later cell can show;
    // cells wholly left of 0 are skipped but still take their place.
    if (cx >= kWidth) break;
    if (cx + w <= 0) continue;
    const unsigned code = static_cast<unsigned char>(text[i]);
    // Glyphs sit in 16-byte slots, the layout that read_font builds with zero rows from 8 onward.
    const std::uint8_t* glyph = gfx::kit_state.font.data + 16 * code;
    const i64 c0 = std::max<i64>(0, -cx);
    const i64 c1 = std::min<i64>(w - 1, kWidth - 1 - cx);
    for (i64 r = r0; r <= r1; ++r) {
      // In a cell taller than 16 rows or wider than 8 dots, the extra rows and columns take the
      // background colour.
      const unsigned bits = r < 16 ? glyph[r] : 0u;
      std::uint8_t* p = row_ptr(y + r) + cx;
      for (i64 col = c0; col <= c1; ++col) {
        // Bit 7 of a row is its leftmost dot.
        const bool set = col < 8 && ((bits >> (7 - col)) & 1u) != 0;
        p[col] = set ? f : g;
      }
    }
    wrote = true;
  }
  if (wrote) bump();
}

void fontset(const Font* font) {
  if (font != nullptr) gfx::kit_state.font = *font;
}

void fontgetinfo(int* width, int* height) {
  if (width != nullptr) *width = gfx::kit_state.font.width;
  if (height != nullptr) *height = gfx::kit_state.font.height;
}

const Font& current_font() { return gfx::kit_state.font; }

// ---- Raster blocks ------------------------------------------------------------------------

void BlockDeleter::operator()(RasterBlock* b) const {
  // The allocation starts at the header, not at the block.
  if (b != nullptr) std::free(header_of(b));
}

BlockPtr blkalloc(std::size_t bytes) {
  // After blkalloc_fail_next(n), the next n calls each return nullptr and use up one of the count.
  if (gfx::kit_state.fail_next > 0) {
    --gfx::kit_state.fail_next;
    return nullptr;
  }
  // At least sizeof(RasterBlock), so width and height can be set even when 0 bytes are asked for.
  const std::size_t storage = std::max(bytes, sizeof(RasterBlock));
  // This keeps kHeaderBytes + storage from wrapping around size_t.
  if (storage > static_cast<std::size_t>(-1) - kHeaderBytes) return nullptr;
  void* mem = std::calloc(1, kHeaderBytes + storage);
  if (mem == nullptr) return nullptr;
  new (mem) BlockHeader{storage};
  auto* block = reinterpret_cast<RasterBlock*>(static_cast<unsigned char*>(mem) + kHeaderBytes);
  block->width = 0;
  block->height = 0;
  return BlockPtr(block);
}

// The capacity counts every byte from the block's start, its size fields included, which is why
// callers take 4 off for the pixels.
std::size_t blkcapacity(const RasterBlock* b) { return b == nullptr ? 0 : header_of(b)->capacity; }

void blkalloc_fail_next(int n) { gfx::kit_state.fail_next = std::max(n, 0); }

// ---- State --------------------------------------------------------------------------------

gfx::KitState gfx::kit_state;

void reset_kit() { gfx::kit_state = gfx::KitState{}; }

int blkget(int x1, int y1, int x2, int y2, RasterBlock* block) {
  if (block == nullptr) return 0;
  i64 l = x1, t = y1, r = x2, b = y2;
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  const i64 w = r - l + 1;
  const i64 h = b - t + 1;
  // A rectangle that is only partly on the screen is still taken, and its off-screen pixels read
  // as 0.
  const bool off = r < 0 || b < 0 || l >= kWidth || t >= kHeight;
  // The 65536 limit keeps width - 1 and height - 1 within uint16 and the product within 64 bits; a
  // 10x10 region needs a capacity of at least 104.
  const bool too_big =
      w > 65536 || h > 65536 ||
      static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(h) + 4 > blkcapacity(block);
  if (off || too_big) {
    block->width = 0;
    block->height = 0;
    return 0;
  }
  // Sizes are stored less one, so a 640-wide region is stored as 639.
  block->width = static_cast<std::uint16_t>(w - 1);
  block->height = static_cast<std::uint16_t>(h - 1);
  std::uint8_t* out = block->pixels();
  for (i64 y = t; y <= b; ++y) {
    std::uint8_t* row = out + static_cast<std::size_t>((y - t) * w);
    if (y < 0 || y >= kHeight) {
      std::memset(row, 0, static_cast<std::size_t>(w));
      continue;
    }
    for (i64 x = l; x <= r; ++x) row[x - l] = (x >= 0 && x < kWidth) ? row_ptr(y)[x] : 0;
  }
  return 1;
}

void blkput(int /*mode*/, int x, int y, const RasterBlock* block) {
  if (block == nullptr) return;
  const std::size_t cap = blkcapacity(block);
  if (cap <= 4) return;
  const std::size_t avail = cap - 4;  // pixel bytes the block really has
  const i64 w = static_cast<i64>(block->width) + 1;
  const i64 h = static_cast<i64>(block->height) + 1;
  i64 x1 = x, y1 = y, x2 = x1 + w - 1, y2 = y1 + h - 1;
  if (!clip_rect(x1, y1, x2, y2)) return;
  const std::uint8_t* in = block->pixels();
  bool wrote = false;
  for (i64 sy = y1; sy <= y2; ++sy) {
    // Rows are indexed from the block's own top-left, so clipping at the left or top skips the
    // first bytes of each row.
    const std::size_t row_start = static_cast<std::size_t>((sy - y) * w);
    const std::size_t first = row_start + static_cast<std::size_t>(x1 - x);
    // A block whose stated size is larger than its bytes is cut off where its bytes end, rather
    // than read past them.
    if (first >= avail) break;
    const std::size_t n =
        std::min<std::size_t>(static_cast<std::size_t>(x2 - x1 + 1), avail - first);
    std::memcpy(row_ptr(sy) + x1, in + first, n);
    wrote = true;
  }
  if (wrote) bump();
}

// ---- Scrolls ------------------------------------------------------------------------------

void scrollup(int x1, int y1, int x2, int y2, int count, int colour) {
  if (count <= 0) return;
  i64 l = x1, t = y1, r = x2, b = y2;
  if (!clip_rect(l, t, r, b)) return;
  const i64 h = b - t + 1;
  const std::size_t w = static_cast<std::size_t>(r - l + 1);
  // A count of the area's height or more leaves nothing to move, so the whole area is filled.
  if (count < h) {
    // Rows are copied top down, so each source row below is read before it is overwritten; with
    // count = 3 on rows 10..19, rows 13..19 move to 10..16 and rows 17..19 are filled.
    for (i64 y = t; y + count <= b; ++y) std::memmove(row_ptr(y) + l, row_ptr(y + count) + l, w);
    fill(l, b - count + 1, r, b, colour_of(colour));
  } else {
    fill(l, t, r, b, colour_of(colour));
  }
  bump();
}

void scrolldn(int x1, int y1, int x2, int y2, int count, int colour) {
  if (count <= 0) return;
  i64 l = x1, t = y1, r = x2, b = y2;
  if (!clip_rect(l, t, r, b)) return;
  const i64 h = b - t + 1;
  const std::size_t w = static_cast<std::size_t>(r - l + 1);
  if (count < h) {
    // Rows are copied bottom up, so each source row above is read before it is overwritten.
    for (i64 y = b; y - count >= t; --y) std::memmove(row_ptr(y) + l, row_ptr(y - count) + l, w);
    fill(l, t, r, t + count - 1, colour_of(colour));
  } else {
    fill(l, t, r, b, colour_of(colour));
  }
  bump();
}

void scrolllt(int x1, int y1, int x2, int y2, int count, int colour) {
  if (count <= 0) return;
  i64 l = x1, t = y1, r = x2, b = y2;
  if (!clip_rect(l, t, r, b)) return;
  const i64 w = r - l + 1;
  if (count < w) {
    for (i64 y = t; y <= b; ++y)
      std::memmove(row_ptr(y) + l, row_ptr(y) + l + count, static_cast<std::size_t>(w - count));
    fill(r - count + 1, t, r, b, colour_of(colour));
  } else {
    fill(l, t, r, b, colour_of(colour));
  }
  bump();
}

void scrollrt(int x1, int y1, int x2, int y2, int count, int colour) {
  if (count <= 0) return;
  i64 l = x1, t = y1, r = x2, b = y2;
  if (!clip_rect(l, t, r, b)) return;
  const i64 w = r - l + 1;
  if (count < w) {
    for (i64 y = t; y <= b; ++y)
      std::memmove(row_ptr(y) + l + count, row_ptr(y) + l, static_cast<std::size_t>(w - count));
    // The count columns freed at the left are filled, as scrolllt fills the columns freed at the
    // right.
    fill(l, t, l + count - 1, b, colour_of(colour));
  } else {
    fill(l, t, r, b, colour_of(colour));
  }
  bump();
}
