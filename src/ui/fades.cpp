/*
 * Palette fades: fade_to_white brings back tmp_pal, so a fade_to_black must come first.
 */
#include "ui/fades.h"

void fade_to_black() {
  sdelay(1);
  palget(&tmp_pal, 0, 255);
  palioauto(&tmp_pal, 0, 255, -5);
}

void fade_to_white() {
  sdelay(1);
  palioauto(&tmp_pal, 0, 255, 5);
}
