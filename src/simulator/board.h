#pragma once
// The imitated board: 12 cells of 8 x 8 LEDs, each LED a 3 x 3 square of the screen.
#include <cstdint>

struct ekr {
  std::uint8_t y[8];  // rows, top first; bit 7 the leftmost column
};
extern ekr ekran[12];

// One entry of the arc and bubble schedules: the cells that take a step at one tick.
struct tbs {
  std::uint8_t num;
  std::uint8_t k[12];
};
extern const tbs tab_rol[13];
extern const tbs t_rol[13];

std::uint8_t get_pixel(int x8, int y8);
std::uint8_t get_pixel_ekran(int x8, int y8);
void put_pixel(int rez, int color, int x, int y);
void p_pixel(int rez, int color, int x, int y);
void form_ekran(int poz);
// Draws the whole board image `ekran` on the board.
void draw_image();
void rolling(int poz, int kory, int down);

// The simulator's state back to its start: a dark board image, no flicker pictures held
// (`blkdata`, `blkdata1` of simulator/effects.h).
void reset_simulator();
