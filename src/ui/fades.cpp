#include "ui/fades.h"

PaletteData tmp_pal;

void fade_to_black() {
  sdelay(1);
  palget(&tmp_pal, 0, 255);
  palioauto(&tmp_pal, 0, 255, -5);
}

void fade_to_white() {
  sdelay(1);
  palioauto(&tmp_pal, 0, 255, 5);
}

void reset_fades() { tmp_pal = PaletteData{}; }
