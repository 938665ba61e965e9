// The imitated board: the board image, the two dot tests, the drawing of one LED, the filling of
// the image from the message and the one-row roll of a character cell.
#include "simulator/board.h"

#include <cstring>

#include "fonts/fonts.h"
#include "gfx/kit.h"
#include "message/message_buffer.h"
#include "simulator/effects.h"

SimulatorState simulator_state;

void reset_simulator() { simulator_state = SimulatorState{}; }

// The cells that take a rolling step at each tick of the arcs and bubbles: the centre leads.
const tbs tab_rol[13] = {
    {2, {5, 6}},
    {4, {4, 5, 6, 7}},
    {6, {3, 4, 5, 6, 7, 8}},
    {8, {2, 3, 4, 5, 6, 7, 8, 9}},
    {10, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
    {12, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
    {12, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
    {12, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
    {10, {0, 1, 2, 3, 4, 7, 8, 9, 10, 11}},
    {8, {0, 1, 2, 3, 8, 9, 10, 11}},
    {6, {0, 1, 2, 9, 10, 11}},
    {4, {0, 1, 10, 11}},
    {2, {0, 11}},
};

// The same ticks in reverse order: the edges lead.
const tbs t_rol[13] = {
    {2, {0, 11}},
    {4, {0, 1, 10, 11}},
    {6, {0, 1, 2, 9, 10, 11}},
    {8, {0, 1, 2, 3, 8, 9, 10, 11}},
    {10, {0, 1, 2, 3, 4, 7, 8, 9, 10, 11}},
    {12, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
    {12, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
    {12, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
    {10, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
    {8, {2, 3, 4, 5, 6, 7, 8, 9}},
    {6, {3, 4, 5, 6, 7, 8}},
    {4, {4, 5, 6, 7}},
    {2, {5, 6}},
};

namespace {
constexpr std::uint8_t kLit = 12;
}  // namespace

// A column outside 0..7 asks whether the row has any dot at all. A row outside 0..7 has none.
std::uint8_t get_pixel(int x8, int y8) {
  if (static_cast<unsigned>(y8) > 7) return 0;
  const std::uint8_t row = simbol[y8];
  if (static_cast<unsigned>(x8) > 7) return row != 0 ? kLit : 0;
  return (row & (0x80 >> x8)) != 0 ? kLit : 0;
}

std::uint8_t get_pixel_ekran(int x8, int y8) {
  if (static_cast<unsigned>(x8) > 95 || static_cast<unsigned>(y8) > 7) return 0;
  return (ekran[x8 / 8].y[y8] & (0x80 >> (x8 % 8))) != 0 ? kLit : 0;
}

void put_pixel(int rez, int color, int x, int y) {
  for (int dx = 0; dx < 3; ++dx)
    for (int dy = 0; dy < 3; ++dy) drwpoint(rez, color, kLeft + 3 * x + dx, kTop + 3 * y + dy);
}

// A magnified dot anywhere on the screen: a 3 x 3 square with its top-left pixel at (x, y).
void p_pixel(int rez, int color, int x, int y) {
  for (int dx = 0; dx < 3; ++dx)
    for (int dy = 0; dy < 3; ++dy) drwpoint(rez, color, x + dx, y + dy);
}

void draw_image() {
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 96; ++c) put_pixel(1, get_pixel_ekran(c, r), c, r);
}

// Twelve bytes from `poz` on, whatever they are, as glyphs of the current font. Bytes past the
// end of the buffer read as 0, so a screen group near its end never reads outside it.
void form_ekran(int poz) {
  for (int n = 0; n < 12; ++n) {
    const int at = poz + n;
    get_simbol(at >= 0 && at < kBufferSize ? text_buf[at] : 0);
    for (int r = 0; r < 8; ++r) ekran[n].y[r] = simbol[r];
  }
}

void rolling(int poz, int kory, int down) {
  const int x = kLeft + 24 * poz;
  const int row = down == 1 ? 0 : 7;
  if (down == 1)
    scrolldn(x, kTop, x + 23, kBottom, 3, 0);
  else
    scrollup(x, kTop, x + 23, kBottom, 3, 0);
  for (int l = 0; l < 8; ++l) put_pixel(1, get_pixel_ekran(8 * poz + l, kory), 8 * poz + l, row);
}
