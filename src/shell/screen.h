#pragma once
// The main screen: its frames, the board area, the buttons, the key legend and the counters,
// drawn once at start-up.

// Draws the whole main screen in font 0 and leaves font 0 current.
void set_screen();
