#pragma once
// Layer ui/: what every screen of the program uses.
// The palette fades between screens: to black before a screen is built, back up when it stands.
#include "gfx/kit.h"
#include "ui/status.h"  // tmp_pal: the palette as it was at the last fade to black

void fade_to_black();  // keeps the palette in `tmp_pal`, then fades it out
void fade_to_white();  // fades `tmp_pal` in from black
