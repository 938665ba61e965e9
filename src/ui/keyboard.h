#pragma once
// Layer ui/: what every screen of the program uses.
// Keys as the program reads them: one integer code per key, taken from the DOS console, and the
// beep that answers most of them.
#include "platform/dos_keys.h"

// Key codes: an ordinary key is its code page 866 code, an extended key 256 + its scan code.
namespace key {

constexpr int extended(int scan) { return 256 + scan; }

inline constexpr int CtrlD = 4, Backspace = 8, Tab = 9, Enter = 13, Esc = 27;
inline constexpr int AltX = extended(platform::scan::letter('x'));
inline constexpr int F1 = extended(platform::scan::F1), F2 = F1 + 1, F3 = F1 + 2, F4 = F1 + 3,
                     F5 = F1 + 4, F6 = F1 + 5, F7 = F1 + 6, F8 = F1 + 7, F9 = F1 + 8, F10 = F1 + 9;
inline constexpr int Home = extended(platform::scan::Home), Up = extended(platform::scan::Up),
                     PgUp = extended(platform::scan::PgUp), Left = extended(platform::scan::Left),
                     Right = extended(platform::scan::Right), End = extended(platform::scan::End),
                     Down = extended(platform::scan::Down), PgDn = extended(platform::scan::PgDn),
                     Ins = extended(platform::scan::Ins), Del = extended(platform::scan::Del);
inline constexpr int CtrlF7 = extended(platform::scan::CtrlF1 + 6), CtrlF8 = CtrlF7 + 1,
                     CtrlF9 = CtrlF7 + 2;

}  // namespace key

int wait_key();  // waits for a key; keys typed ahead of it are thrown away
int inkey();     // a key if one waits, else 0
void beep();     // one short tone, queued: the program does not wait for it
