#pragma once
// Layer ui/: what every screen of the program uses.
// What the main screen shows of the program's state whatever screen is in front: the free-byte
// counter and the key legend.

extern char buf[100];  // texts and numbers are formatted here

// Shows the free-byte counter; kor is 1 while the editor holds the end slot.
void limit(int kor);
// Draws the key legend: 1 the main screen's keys lit, otherwise the editor's.
void name_key(int rez);
// Draws `text` in `colt` one pixel below and right of (x, y), on `colf`: a shadowed label.
void put_sim_ten(int colf, int colt, int x, int y, const char* text);

// The state of the ui layer back to its value at start-up: `buf`, `fontwidth`, `fontheight`,
// `ComPort` (ui/buttons.h) and `tmp_pal` (ui/fades.h).
void reset_ui();
