// The imitated board: the board image and the drawing of its LEDs.
#include "simulator/board.h"

#include "gfx/kit.h"

// A magnified dot anywhere on the screen: a 3 x 3 square with its top-left pixel at (x, y).
void p_pixel(int rez, int color, int x, int y) {
  for (int dx = 0; dx < 3; ++dx)
    for (int dy = 0; dy < 3; ++dy) drwpoint(rez, color, x + dx, y + dy);
}
