// The effects that build the new picture dot by dot, through whole saved pictures, or by rolling
// single cells: flicker, typewriter, erasing, instant line, arcs and bubbles, scissors, curtain
// and random dots.
#include <cstring>

#include "gfx/kit.h"
#include "platform/platform.h"
#include "simulator/board.h"
#include "simulator/effects.h"

namespace {

// Two size fields and the pixels of the board rectangle.
constexpr std::size_t kPictureBytes = 4 + (kBoard.w + 1) * (kBoard.h + 1);

void draw_cell(int n) {
  for (int r = 0; r < 8; ++r)
    for (int c = 8 * n; c < 8 * n + 8; ++c) put_pixel(1, get_pixel_ekran(c, r), c, r);
}

// One cell's image moves one row in place, so that its next step feeds the following row.
void shift_down(ekr& cell) {
  for (int r = 7; r > 0; --r) cell.y[r] = cell.y[r - 1];
}
void shift_up(ekr& cell) {
  for (int r = 0; r < 7; ++r) cell.y[r] = cell.y[r + 1];
}

void roll_in(int poz, const tbs* table, bool down) {
  form_ekran(poz + 1);
  for (int t = 0; t < 13; ++t) {
    for (int e = 0; e < table[t].num; ++e) {
      const int n = table[t].k[e];
      if (down) {
        rolling(n, 7, 1);
        shift_down(ekran[n]);
      } else {
        rolling(n, 0, 0);
        shift_up(ekran[n]);
      }
    }
    platform::delay(30);
  }
}

// The order of random dots: 15 frames of one mask per board row; over the frames every column
// of every row is set exactly once.
constexpr std::uint8_t kDotOrder[120] = {
    0x00, 0x02, 0x20, 0x00, 0x10, 0x04, 0x00, 0x00,  //
    0x00, 0x50, 0x08, 0x20, 0x00, 0x10, 0x00, 0x00,  //
    0x80, 0x08, 0x00, 0x00, 0x40, 0x00, 0x00, 0x08,  //
    0x04, 0x00, 0x00, 0x00, 0x04, 0x00, 0x02, 0x00,  //
    0x00, 0x00, 0x40, 0x00, 0x00, 0x08, 0x80, 0x01,  //
    0x00, 0x00, 0x10, 0x00, 0x20, 0x00, 0x08, 0x00,  //
    0x02, 0x00, 0x80, 0x08, 0x00, 0x40, 0x00, 0x00,  //
    0x20, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x10,  //
    0x40, 0x00, 0x00, 0x00, 0x01, 0x80, 0x44, 0x00,  //
    0x00, 0x00, 0x02, 0x80, 0x00, 0x00, 0x00, 0x20,  //
    0x08, 0x00, 0x00, 0x44, 0x00, 0x00, 0x10, 0x80,  //
    0x00, 0x20, 0x00, 0x00, 0x02, 0x20, 0x01, 0x00,  //
    0x01, 0x80, 0x04, 0x00, 0x00, 0x00, 0x00, 0x02,  //
    0x10, 0x01, 0x00, 0x01, 0x08, 0x00, 0x20, 0x44,  //
    0x00, 0x04, 0x01, 0x10, 0x80, 0x03, 0x00, 0x00,  //
};

}  // namespace

void mode10(int poz) {
  form_ekran(poz + 1);
  blkdata = blkalloc(kPictureBytes);
  blkdata1 = blkalloc(kPictureBytes);
  if (!blkdata || !blkdata1) {
    // Without room for the two pictures there is nothing to flicker between: the new text
    // simply stands.
    blkdata.reset();
    blkdata1.reset();
    draw_image();
    return;
  }
  blkget(kLeft, kTop, kRight, kBottom, blkdata.get());
  draw_image();
  blkget(kLeft, kTop, kRight, kBottom, blkdata1.get());
  for (int k = 0; k < 10; ++k) {
    platform::delay(300);
    blkput(1, kLeft, kTop, blkdata.get());
    platform::delay(300);
    blkput(1, kLeft, kTop, blkdata1.get());
  }
  blkdata.reset();
  blkdata1.reset();
}

void mode11(int poz) {
  form_ekran(poz + 1);
  for (int n = 0; n < 12; ++n) {
    platform::delay(60);
    draw_cell(n);
  }
}

void mode12() {
  for (int n = 0; n < 12; ++n) {
    platform::delay(80);
    for (int r = 0; r < 8; ++r)
      for (int c = 8 * n; c < 8 * n + 8; ++c) put_pixel(1, 0, c, r);
  }
}

void mode15(int poz) {
  form_ekran(poz + 1);
  draw_image();
}

void mode18(int poz) { roll_in(poz, tab_rol, true); }
void mode17(int poz) { roll_in(poz, t_rol, true); }
void mode20(int poz) { roll_in(poz, tab_rol, false); }
void mode19(int poz) { roll_in(poz, t_rol, false); }

void mode21(int poz) {
  form_ekran(poz + 1);
  for (int s = 0; s < 8; ++s) {
    for (int n = 0; n < 12; n += 2) {
      rolling(n, 7 - s, 1);
      rolling(n + 1, s, 0);
    }
    platform::delay(30);
  }
}

void mode22(int poz) {
  form_ekran(poz + 1);
  for (int c = 0; c < 96; ++c) {
    for (int r = 0; r < 8; ++r) put_pixel(1, 12, c, r);
    platform::delay(40);
    for (int r = 0; r < 8; ++r) put_pixel(1, get_pixel_ekran(c, r), c, r);
  }
}

void mode23(int poz) {
  std::uint8_t rnd[120];
  std::memcpy(rnd, kDotOrder, sizeof rnd);
  form_ekran(poz + 1);
  std::uint8_t counter = 0;
  for (int f = 0; f < 15; ++f) {
    platform::delay(60);
    for (int r = 0; r < 8; ++r) {
      std::uint8_t maska = rnd[counter++];
      for (int c = 0; c < 8; ++c) {
        if (maska & 0x80)
          for (int n = 0; n < 12; ++n) put_pixel(1, get_pixel_ekran(8 * n + c, r), 8 * n + c, r);
        maska = static_cast<std::uint8_t>(maska << 1);
      }
    }
  }
}
