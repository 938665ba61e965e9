#pragma once
// Layer ui/: what every screen of the program uses.
// Buttons and raised boxes of the main screen, and the state the buttons show.
#include <cstdint>

#include "ui/status.h"  // fontwidth, fontheight; ComPort: 1 or 2, the serial port F10 chooses

// A button with its top left at (x, y): raised, or pressed when `down` is 1, its caption centred.
void draw_button(int x, int y, int w, int h, const char* caption, int down);
// The main screen's button at place `place` (see ui/places.h).
void draw_place_button(int place, const char* caption, int down);
// Button `but` of the main screen (3 "Пуск" .. 9 "Exit", 10 the COM port) up or down; others
// draw nothing. Drawn in font 0.
void show_but(int but, int down);
// A box sunk `depth` pixels into the screen, filled with `inside_color`.
void draw_box(int x, int y, int w, int h, int depth, int inside_color);
