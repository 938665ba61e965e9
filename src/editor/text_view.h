#pragma once
// Layer editor/: the text view and the editing loop (F2), with its blocks, lists and play (F5).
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

// The editor's state, all of it; `reset_editor` assigns a fresh one: no cursor save-under.
struct EditorState {
  BlockPtr blkcur;  // the cursor cell's save-under
};
extern EditorState editor_state;
inline BlockPtr& blkcur = editor_state.blkcur;

void reset_editor();

// The view follows a play with its cursor and its font indicator.
extern const PlayHost kViewFollowsPlay;

// Draws the message from byte `addr` on into the view's cells, each in its colours and font,
// starting with the font in force at `addr`.
void put_text(int addr);
// Saves the cell under the cursor and draws the cursor there; an effect code is named in the strip.
void set_cursor();
// Puts back the cell under the cursor and clears the effect-name strip.
void clr_cursor();
// Moves the cursor `kor` bytes on (back when negative), scrolling the view a row when it leaves it.
void kor_adr(int kor);
// Makes the font in force at the cursor current and shows it on the font indicator.
void test_font();
// Shows `tek_font` on the font indicator, the digits 1..4 under the view.
void put_font();
// Names effect `kod` in the effect-name strip, centred.
void draw_rez(int kod);
// Draws `text` in colour `sim` on `fon` in font 0, centred in the box (x, y, dx, dy).
void type(int sim, int fon, int x, int y, int dx, int dy, const char* text);
// Paints the cell after the end of the message in `color`.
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
