#pragma once
// The graphics kit: a 640 x 480 screen of palette indices with the drawing, text, block, PCX,
// palette, scroll and mode operations the program draws with. Coordinates are pixels from (0, 0)
// at the top left, rectangles include both corners, colours are palette indices. Every operation
// clips to the screen: nothing is ever read or written outside it or outside a block.
#include <cstddef>
#include <cstdint>
#include <memory>

namespace gfx {

inline constexpr int kWidth = 640;
inline constexpr int kHeight = 480;

// The screen: palette indices, row by row. `generation` grows with every change, so the
// display knows when there is something new to show.
struct Screen {
  std::uint8_t pixels[kWidth * kHeight];
  std::uint64_t generation;
};
extern Screen screen;

}  // namespace gfx

// Palette entries, 6-bit values as the VGA keeps them.
struct RGB {
  std::uint8_t r, g, b;
};
struct PaletteData {
  RGB c[256];
};

// A board font as the kit keeps it: 256 glyph slots of 16 bytes, bit 7 of a row byte leftmost.
struct Font {
  std::uint8_t width;
  std::uint8_t height;
  std::uint8_t data[4096];
};

// A saved screen rectangle: `width` and `height` are the pixel counts minus one, the pixel
// bytes follow the 4-byte header row by row. A save of x1..x2 x y1..y2 needs
// 4 + (x2 - x1 + 1) * (y2 - y1 + 1) bytes.
struct RasterBlock {
  std::uint16_t width;
  std::uint16_t height;
  std::uint8_t* pixels() { return reinterpret_cast<std::uint8_t*>(this) + 4; }
  const std::uint8_t* pixels() const { return reinterpret_cast<const std::uint8_t*>(this) + 4; }
};
static_assert(sizeof(RasterBlock) == 4);

// Heap blocks for RasterBlock. The allocation remembers its size, so a block can never be
// filled past its end; `blkalloc` gives nullptr when the heap cannot supply the bytes.
struct BlockDeleter {
  void operator()(RasterBlock* b) const;
};
using BlockPtr = std::unique_ptr<RasterBlock, BlockDeleter>;
BlockPtr blkalloc(std::size_t bytes);
std::size_t blkcapacity(const RasterBlock* b);
// For tests of what the program does when the heap runs dry: the next `n` allocations fail.
void blkalloc_fail_next(int n);

// The palette in force and the default 256-colour VGA palette that the 640 x 480 mode brings.
extern PaletteData palette;
const PaletteData& default_palette();

// Start-up queries; they answer for the host through the platform layer.
int whichcpu();
int whichvga();
int whichmem();
int res640();
int videomodeget();
void videomodeset(int mode);

void drwpoint(int mode, int colour, int x, int y);
void drwline(int mode, int colour, int x1, int y1, int x2, int y2);
void drwbox(int mode, int colour, int x1, int y1, int x2, int y2);
void drwfillbox(int mode, int colour, int x1, int y1, int x2, int y2);
void drwstring(int mode, int fg, int bg, const char* text, int x, int y);
void fontset(const Font* font);
void fontgetinfo(int* width, int* height);
// The kit's current font (its own copy, as `fontset` left it).
const Font& current_font();

int blkget(int x1, int y1, int x2, int y2, RasterBlock* block);
void blkput(int mode, int x, int y, const RasterBlock* block);

void scrollup(int x1, int y1, int x2, int y2, int count, int colour);
void scrolldn(int x1, int y1, int x2, int y2, int count, int colour);
void scrolllt(int x1, int y1, int x2, int y2, int count, int colour);
void scrollrt(int x1, int y1, int x2, int y2, int count, int colour);

// PCX version 5, run-length, 8 bits per pixel. `pcxput` leaves the palette alone and returns
// 1 when the picture was drawn, 0 when the file is missing or not such a picture (a damaged
// file is never read past its end). `pcxmake` returns 1 when the file was written.
int pcxput(int mode, int x, int y, const char* name);
int pcxmake(int x1, int y1, int x2, int y2, const char* name);

void palget(PaletteData* pal, int first, int last);
void palset(const PaletteData* pal, int first, int last);
// step < 0: fades `pal` down to black; step > 0: from black up to `pal`; each level paced by
// the vertical retrace; ends at black or exactly at `pal`.
void palioauto(const PaletteData* pal, int first, int last, int step);
void sdelay(int count);
