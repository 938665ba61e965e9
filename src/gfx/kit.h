#pragma once
// Layer gfx/: the graphics kit the program draws with, over the video memory.
// The graphics kit: a 640 x 480 screen of palette indices with the drawing, text, block, PCX,
// palette, scroll and mode operations the program draws with. Coordinates are pixels from (0, 0)
// at the top left, rectangles include both corners, colours are palette indices. Every operation
// clips to the screen: nothing is ever read or written outside it or outside a block, whatever
// the coordinates (negative, huge, or corners given the wrong way round, which are swapped).
// `mode` is always 1 (set pixels); any other mode also sets pixels.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "gfx/retrace.h"
#include "platform/video.h"

namespace gfx {

// The kit draws into the platform's video memory.
using platform::kHeight;
using platform::kWidth;
using platform::Screen;
using platform::screen;

}  // namespace gfx

using platform::PaletteData;
using platform::RGB;

// A board font as the kit keeps it: 256 glyph slots of 16 bytes, bit 7 of a row byte leftmost.
// Row r of glyph c is data[16 * c + r]; the kit draws columns 0..7 from bits 7..0 and rows 0..15
// from the slot, and leaves the cells' columns from 8 and rows from 16 (if a font is that large)
// in the background colour.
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
// filled past its end; `blkalloc` gives nullptr when the heap cannot supply the bytes. Blocks
// handed to `blkget` and `blkput` must come from `blkalloc` (the kit reads the capacity from a
// hidden header in front of the block). A request below 4 bytes still gets the 4-byte header.
// `blkcapacity` is the block's size in bytes, header included (0 for nullptr).
struct BlockDeleter {
  void operator()(RasterBlock* b) const;
};
using BlockPtr = std::unique_ptr<RasterBlock, BlockDeleter>;
BlockPtr blkalloc(std::size_t bytes);
std::size_t blkcapacity(const RasterBlock* b);
// For tests of what the program does when the heap runs dry: the next `n` allocations fail.
void blkalloc_fail_next(int n);

// The palette in force (the platform's) and the default 256-colour VGA palette that the
// 640 x 480 mode brings.
using platform::palette;
const PaletteData& default_palette();

// Start-up queries; they answer for the host through the platform layer: `whichcpu` the
// machine's processor, `whichvga` 1 when a display opens (else 0), `whichmem` the video memory
// in KB, `res640` 1 when the mode switch works (it then clears the screen to 0 and sets
// `palette` to the default palette), else 0; `videomodeget` is 3 (text mode) and
// `videomodeset(3)` closes the display.
int whichcpu();               // the processor: 386, 486, ...
int whichvga();               // 1 when there is a display
int whichmem();               // video memory in KB
int res640();                 // switches to 640 x 480 x 256 colours
int videomodeget();           // the video mode in force
void videomodeset(int mode);  // switches to a video mode (3: back to text)

// Drawing. Lines are Bresenham lines including both ends; boxes are one-pixel outlines; text is
// zero-terminated, unsigned character codes, cell i at x + i * font width, set bits in `fg` and
// clear bits in `bg`.
void drwpoint(int mode, int colour, int x, int y);                         // one pixel
void drwline(int mode, int colour, int x1, int y1, int x2, int y2);        // a line
void drwbox(int mode, int colour, int x1, int y1, int x2, int y2);         // a rectangle's outline
void drwfillbox(int mode, int colour, int x1, int y1, int x2, int y2);     // a filled rectangle
void drwstring(int mode, int fg, int bg, const char* text, int x, int y);  // a text
void fontset(const Font* font);             // makes a copy of `font` the kit's font
void fontgetinfo(int* width, int* height);  // the kit's font's cell size
// The kit's current font (its own copy, as `fontset` left it).
const Font& current_font();

// `blkget` saves x1..x2 x y1..y2 (width = x2 - x1, height = y2 - y1) and returns 1; pixels
// off the screen read as 0. It refuses, returning 0 with the block's sizes set to 0, when the
// rectangle lies wholly off the screen, is wider or higher than 65536 pixels or does not fit in
// the block's capacity. `blkput` draws the block with its top left at (x, y), clipped, and
// never reads past the block's capacity whatever its sizes say.
int blkget(int x1, int y1, int x2, int y2, RasterBlock* block);  // saves a rectangle
void blkput(int mode, int x, int y, const RasterBlock* block);   // draws a saved rectangle

// The rectangle, clipped to the screen first, has its content moved `count` pixels inside it;
// the strip left free takes `colour`. A count at least the rectangle's extent fills all of it
// with `colour`; a count of 0 or less does nothing.
void scrollup(int x1, int y1, int x2, int y2, int count, int colour);  // moves the content up
void scrolldn(int x1, int y1, int x2, int y2, int count, int colour);  // moves it down
void scrolllt(int x1, int y1, int x2, int y2, int count, int colour);  // moves it left
void scrollrt(int x1, int y1, int x2, int y2, int count, int colour);  // moves it right

// PCX version 5, run-length, 8 bits per pixel, one plane. `pcxput` draws the picture with its
// top left at (x, y), clipped, leaves the palette alone and returns 1 when the picture was
// drawn; 0 when the file is missing or not such a picture (nothing is drawn), or when its data
// end before the picture's visible rows do (what decoded is left drawn). A damaged file is
// never read past its end; a file over 4 MB is not read. `pcxmake` writes the
// rectangle (pixels off the screen as 0, with a 256-colour palette from `palette`) and returns
// 1 when the file was written; 0 when it could not be, or when the rectangle lies wholly off
// the screen or is wider than 65534 or higher than 65536 pixels.
int pcxput(int mode, int x, int y, const char* name);           // draws a PCX file
int pcxmake(int x1, int y1, int x2, int y2, const char* name);  // writes a rectangle as one

// Palette entries first..last, clamped to 0..255 (nothing when first > last after clamping).
void palget(PaletteData* pal, int first, int last);        // reads palette entries
void palset(const PaletteData* pal, int first, int last);  // sets them
// step < 0: fades `pal` down to black through levels 256 + step, 256 + 2 * step, ... while
// above 0 (each entry pal * level / 256), then 0; step > 0: from black up through levels step,
// 2 * step, ... while below 256, then exactly `pal`. Before each level is set the kit waits for
// a vertical retrace, platform::wait_retrace() (tests may put their own wait in through
// gfx/retrace.h): step -5 or 5 makes 52 waits. Step 0 does nothing. `sdelay` waits `count`
// vertical retraces the same way.
void palioauto(const PaletteData* pal, int first, int last, int step);  // fades out or in
void sdelay(int count);  // waits `count` vertical retraces

// The kit's state, all of it; `reset_kit` assigns a fresh one: its own 8 x 8 font of empty
// glyphs current, no allocation set to fail, the platform's retrace wait in force.
namespace gfx {
struct KitState {
  Font font = {8, 8, {}};       // the font the text operations draw with
  int fail_next = 0;            // allocations still to fail (tests of a heap that runs out)
  RetraceFn retrace = nullptr;  // nullptr: the platform's
};
extern KitState kit_state;
}  // namespace gfx
void reset_kit();
