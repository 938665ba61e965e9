#pragma once
// The text view: the message as a grid of 50 x 31 cells, its cursor, the font indicator,
// the effect-name strip and the centred status texts.
#include <cstddef>

#include "gfx/kit.h"
#include "simulator/imitat.h"

// The grid: cell (c, r) has its top left at (50 + 8c, 50 + 10r) and shows byte golova + 50r + c.
inline constexpr int kViewColumns = 50;
inline constexpr int kViewRows = 31;
inline constexpr int kViewCells = kViewColumns * kViewRows;
inline constexpr int kViewLeft = 50, kViewTop = 50;  // top left of cell (0, 0)
inline constexpr int kViewRight = 442;               // x of the last column
inline constexpr int kViewBottom = 350;              // y of the last row

// The cursor cell's save-under: the 9 x 9 pixels under the cursor while it is shown.
inline constexpr std::size_t kCursorSaveBytes = 4 + 9 * 9;
extern BlockPtr blkcur;

// The editor's state back to its start: no cursor save-under.
void reset_editor();

// The view follows a play with its cursor and its font indicator.
extern const PlayHost kViewFollowsPlay;

void put_text(int addr);
void set_cursor();
void clr_cursor();
void kor_adr(int kor);
void test_font();
void put_font();
void draw_rez(int kod);
void type(int sim, int fon, int x, int y, int dx, int dy, const char* text);
void draw_end_text(int color);

// Paints the whole view area with its background and draws the view afresh from `golova`, so
// that no cell of the earlier picture survives (a zero byte's cell would otherwise keep it).
// Leaves the fonts as `put_text` does.
void redraw_text();

// `redraw_text` with the font that was current before kept current.
void redraw_keeping_font();

// Puts `curx` and `cury` on the cell of `adr_text`, first moving `golova` when that byte lies
// outside the view (the cursor then comes to the last row, or the first rows of the message are
// shown). Returns whether `golova` moved. Draws nothing.
bool place_cursor();
