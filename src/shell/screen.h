#pragma once
// Layer shell/: the top of the program: start-up, the main screen, the main key loop.
// The main screen: its frames, the board area, the buttons, the key legend and the counters,
// drawn once at start-up.

// Draws the whole main screen in font 0 and leaves font 0 current.
void set_screen();
