#pragma once
// Layer ui/: what every screen of the program uses.
// Keys as the program reads them: one integer code per key, taken from the DOS console, and the
// beep that answers most of them.
#include "dos/dos_keys.h"

// Key codes: an ordinary key is its code page 866 code, an extended key 256 + its scan code.
namespace key {

constexpr int extended(int scan) { return 256 + scan; }

inline constexpr int CtrlD = 4, Backspace = 8, Tab = 9, Enter = 13, Esc = 27;
inline constexpr int AltX = extended(dos::scan::letter('x'));
inline constexpr int F1 = extended(dos::scan::F1), F2 = F1 + 1, F3 = F1 + 2, F4 = F1 + 3,
                     F5 = F1 + 4, F6 = F1 + 5, F7 = F1 + 6, F8 = F1 + 7, F9 = F1 + 8, F10 = F1 + 9;
inline constexpr int Home = extended(dos::scan::Home), Up = extended(dos::scan::Up),
                     PgUp = extended(dos::scan::PgUp), Left = extended(dos::scan::Left),
                     Right = extended(dos::scan::Right), End = extended(dos::scan::End),
                     Down = extended(dos::scan::Down), PgDn = extended(dos::scan::PgDn),
                     Ins = extended(dos::scan::Ins), Del = extended(dos::scan::Del);
inline constexpr int CtrlF7 = extended(dos::scan::CtrlF1 + 6), CtrlF8 = CtrlF7 + 1,
                     CtrlF9 = CtrlF7 + 2;

}  // namespace key

int wait_key();  // waits for a key; keys typed ahead of it are thrown away
int inkey();     // a key if one waits, else 0
void beep();     // one short tone, queued: the program does not wait for it
