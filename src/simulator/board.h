#pragma once
// Layer simulator/: the imitated board and its effects.
// The imitated board: 12 cells of 8 x 8 LEDs, each LED a 3 x 3 square of the screen.
#include <cstdint>

#include "gfx/kit.h"

// The board image: what each of the 12 cells shows.
struct ekr {
  std::uint8_t y[8];  // rows, top first; bit 7 the leftmost column
};

// One entry of the arc and bubble schedules: the cells that take a step at one tick.
struct tbs {
  std::uint8_t num;
  std::uint8_t k[12];
};
extern const tbs tab_rol[13];
extern const tbs t_rol[13];

// LED (x8, y8) of the glyph in `simbol`: 12 when lit, else 0 (x8 outside 0..7: any in the row).
std::uint8_t get_pixel(int x8, int y8);
// LED (x8, y8) of the board image `ekran`, x8 0..95: 12 when lit, else 0.
std::uint8_t get_pixel_ekran(int x8, int y8);
// Draws LED (x, y) of the board, x 0..95 and y 0..7, in `color`.
void put_pixel(int rez, int color, int x, int y);
// Draws a magnified dot, a 3 x 3 square with its top left at screen pixel (x, y).
void p_pixel(int rez, int color, int x, int y);
// Fills `ekran` with the glyphs of the 12 bytes from `poz` on, in the current font.
void form_ekran(int poz);
// Draws the whole board image `ekran` on the board.
void draw_image();
// Rolls board cell `poz` one LED row down (`down` 1) or up, bringing in row `kory` of its image.
void rolling(int poz, int kory, int down);

// The simulator's state, all of it; `reset_simulator` assigns a fresh one: a dark board image,
// no flicker pictures held.
struct SimulatorState {
  ekr ekran[12] = {};
  // The two pictures flicker switches between (the old one, the new one); held only while it
  // runs.
  BlockPtr blkdata, blkdata1;
};
extern SimulatorState simulator_state;

// The program's names for them (the flicker's pictures: simulator/effects.h).
inline ekr (&ekran)[12] = simulator_state.ekran;

void reset_simulator();
