// The effects that move the picture with the kit's rectangle scrolls: clearing, opening and
// closing, the two rotations, the row feeds, fast fill and fast fly-out.
#include "fonts/fonts.h"
#include "gfx/kit.h"
#include "message/message_buffer.h"
#include "platform/platform.h"
#include "simulator/board.h"
#include "simulator/effects.h"

namespace {

int cell_x(int n) { return kLeft + 24 * n; }

// Both halves move one LED row towards the centre line: rows 3 and 4 fall out.
void fold() {
  for (int s = 0; s < 4; ++s) {
    scrolldn(kLeft, kTop, kRight, 420, 3, 0);
    scrollup(kLeft, 421, kRight, kBottom, 3, 0);
    platform::delay(40);
  }
}

// Both halves move one LED row away from the centre line and the rows come in there.
void unfold(bool upside_down) {
  for (int s = 0; s < 4; ++s) {
    scrollup(kLeft, kTop, kRight, 420, 3, 0);
    scrolldn(kLeft, 421, kRight, kBottom, 3, 0);
    const int upper = upside_down ? 7 - s : s;
    const int lower = 7 - upper;
    for (int c = 0; c < 96; ++c) {
      put_pixel(1, get_pixel_ekran(c, upper), c, 3);
      put_pixel(1, get_pixel_ekran(c, lower), c, 4);
    }
    platform::delay(40);
  }
}

std::uint8_t reverse_bits(std::uint8_t b) {
  std::uint8_t r = 0;
  for (int k = 0; k < 8; ++k)
    if (b & (1 << k)) r = static_cast<std::uint8_t>(r | (0x80 >> k));
  return r;
}

// One cell's picture slides one LED row down (the image row comes in at the top) or up (it
// comes in at the bottom), eight times, one cell after the other from `first` by `step`.
void feed_cells(int first, int step, bool down) {
  for (int n = first; n >= 0 && n < 12; n += step) {
    const int x = cell_x(n);
    for (int s = 0; s < 8; ++s) {
      platform::delay(20);
      if (down)
        scrolldn(x, kTop, x + 23, kBottom, 3, 0);
      else
        scrollup(x, kTop, x + 23, kBottom, 3, 0);
      const int row = down ? 7 - s : s;
      for (int c = 0; c < 8; ++c)
        put_pixel(1, get_pixel_ekran(8 * n + c, row), 8 * n + c, down ? 0 : 7);
    }
  }
}

void feed_board(bool down, int wait) {
  for (int s = 0; s < 8; ++s) {
    platform::delay(wait);
    if (down)
      scrolldn(kLeft, kTop, kRight, kBottom, 3, 0);
    else
      scrollup(kLeft, kTop, kRight, kBottom, 3, 0);
    const int row = down ? 7 - s : s;
    for (int c = 0; c < 96; ++c) put_pixel(1, get_pixel_ekran(c, row), c, down ? 0 : 7);
  }
}

}  // namespace

void mode0() { drwfillbox(1, 0, kLeft, kTop, kRight, kBottom); }

void mode1(int poz) {
  form_ekran(poz + 1);
  for (int s = 0; s < 48; ++s) {
    platform::delay(20);
    scrolllt(kLeft, kTop, 295, kBottom, 3, 0);
    scrollrt(296, kTop, kRight, kBottom, 3, 0);
    for (int r = 0; r < 8; ++r) put_pixel(1, get_pixel_ekran(s, r), 47, r);
    for (int r = 0; r < 8; ++r) put_pixel(1, get_pixel_ekran(95 - s, r), 48, r);
  }
  // The right half ends one pixel off the grid: the seam at x = 296 is where closing splits.
  scrollrt(296, kTop, kRight, kBottom, 1, 0);
}

void mode2() {
  for (int s = 0; s < 49; ++s) {
    platform::delay(20);
    scrollrt(kLeft, kTop, 296, kBottom, 3, 0);
    scrolllt(297, kTop, kRight, kBottom, 3, 0);
  }
}

void mode24(int poz) {
  form_ekran(poz + 1);
  draw_image();
  platform::delay(500);
  for (int turn = 0; turn < 5; ++turn) {
    platform::delay(500);
    fold();
    unfold(true);
    platform::delay(500);
    fold();
    unfold(false);
  }
}

void mode5(int poz) {
  form_ekran(poz + 1);
  for (auto& cell : ekran)
    for (auto& row : cell.y) row = reverse_bits(row);
  draw_image();
  form_ekran(poz + 1);
  platform::delay(500);
  for (int n = 0; n < 12; ++n) {
    const int x = cell_x(n);
    platform::delay(50);
    for (int s = 0; s < 4; ++s) {
      scrolllt(x + 12, kTop, x + 23, kBottom, 3, 0);
      // x + 9, not x + 11: two pixel columns of column 3 stay behind as a sliver.
      scrollrt(x, kTop, x + 9, kBottom, 3, 0);
      platform::delay(40);
    }
    for (int s = 0; s < 4; ++s) {
      scrollrt(x + 12, kTop, x + 23, kBottom, 3, 0);
      scrolllt(x, kTop, x + 11, kBottom, 3, 0);
      for (int r = 0; r < 8; ++r) {
        put_pixel(1, get_pixel_ekran(8 * n + s, r), 8 * n + 3, r);
        put_pixel(1, get_pixel_ekran(8 * n + 7 - s, r), 8 * n + 4, r);
      }
      platform::delay(40);
    }
  }
}

void mode8(int poz) {
  form_ekran(poz + 1);
  feed_cells(0, 1, true);
}

void mode3(int poz) {
  form_ekran(poz + 1);
  feed_cells(11, -1, true);
}

void mode4(int poz) {
  form_ekran(poz + 1);
  feed_cells(0, 1, false);
}

void mode6(int poz) {
  form_ekran(poz + 1);
  feed_cells(11, -1, false);
}

void mode9(int poz) {
  form_ekran(poz + 1);
  feed_board(true, 20);
}

void mode7(int poz) {
  form_ekran(poz + 1);
  feed_board(false, 40);
}

void mode13(int poz) {
  for (int n = 0; n < 12; ++n) {
    const int at = poz + 1 + n;
    const std::uint8_t b = at >= 0 && at < kBufferSize ? text_buf[at] : 0;
    // A space leaves its cell as it is: leading spaces keep the old picture.
    if (b == 32) continue;
    get_simbol(b);
    for (int s = 0; s < 8; ++s) {
      scrolllt(416, kTop, kRight, kBottom, 3, 0);
      for (int r = 0; r < 8; ++r) put_pixel(1, get_pixel(s, r), 95, r);
      platform::delay(20);
    }
    for (int k = 0; k < 11 - n; ++k) {
      scrolllt(cell_x(n), kTop, kRight, kBottom, 24, 0);
      platform::delay(20);
    }
  }
}

void mode14() {
  auto run_off_left = [] {
    for (int s = 0; s < 8; ++s) {
      scrolllt(kLeft, kTop, 175, kBottom, 3, 0);
      platform::delay(20);
    }
  };
  run_off_left();
  for (int m = 1; m <= 12; ++m) {
    for (int k = 0; k < m - 1; ++k) {
      scrolllt(kLeft, kTop, 151 + 24 * m, kBottom, 24, 0);
      platform::delay(20);
    }
    run_off_left();
  }
}
