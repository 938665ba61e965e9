#pragma once
// Keys as one integer code, the beep, and the palette fades.
#include "gfx/kit.h"

// Key codes: an ordinary key is its code page 866 code, an extended key 256 + its scan code.
namespace key {
inline constexpr int CtrlD = 4, Backspace = 8, Tab = 9, Enter = 13, Esc = 27;
inline constexpr int AltX = 301;
inline constexpr int F1 = 315, F2 = 316, F3 = 317, F4 = 318, F5 = 319, F6 = 320, F7 = 321,
                     F8 = 322, F9 = 323, F10 = 324;
inline constexpr int Home = 327, Up = 328, PgUp = 329, Left = 331, Right = 333, End = 335,
                     Down = 336, PgDn = 337, Ins = 338, Del = 339;
inline constexpr int CtrlF7 = 356, CtrlF8 = 357, CtrlF9 = 358;
}  // namespace key

extern PaletteData tmp_pal;  // the palette as it was at the last fade to black

int wait_key();  // waits for a key; keys typed ahead of it are thrown away
int inkey();     // a key if one waits, else 0
void beep();
void fade_to_black();
void fade_to_white();
