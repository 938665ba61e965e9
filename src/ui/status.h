#pragma once
// Layer ui/: what every screen of the program uses.
// What the main screen shows of the program's state whatever screen is in front: the free-byte
// counter and the key legend; and the ui layer's state.
#include <cstdint>

#include "gfx/kit.h"

// The ui layer's state, all of it; `reset_ui` assigns a fresh one.
struct UiState {
  std::int16_t fontwidth = 0, fontheight = 0;  // of the kit's font 0, for centring texts
  std::uint8_t ComPort = 1;                    // 1 or 2: the serial port F10 chooses
  PaletteData tmp_pal{};                       // the palette as it was at the last fade to black
};
extern UiState ui_state;

// The program's names for them (declared with what uses them: ui/buttons.h, ui/fades.h).
inline std::int16_t& fontwidth = ui_state.fontwidth;
inline std::int16_t& fontheight = ui_state.fontheight;
inline std::uint8_t& ComPort = ui_state.ComPort;
inline PaletteData& tmp_pal = ui_state.tmp_pal;

// Shows the free-byte counter; kor is 1 while the editor holds the end slot.
void limit(int kor);
// Draws the key legend: 1 the main screen's keys lit, otherwise the editor's.
void name_key(int rez);
// Draws `text` in `colt` one pixel below and right of (x, y), on `colf`: a shadowed label.
void put_sim_ten(int colf, int colt, int x, int y, const char* text);

// The state of the ui layer back to its value at start-up.
void reset_ui();
