#pragma once
// Layer dos/: what DOS defined, as pure data and functions; no operating system in them.
// The PC keyboard's scan codes as the DOS console hands them over: an extended key arrives as
// a 0 followed by one of these. Shared by the key scripts and the window's keyboard.
namespace dos::scan {

inline constexpr int F1 = 59;  // F1..F10: 59..68
inline constexpr int F11 = 133, F12 = 134;
inline constexpr int ShiftF1 = 84;  // Shift-F1..F10: 84..93
inline constexpr int CtrlF1 = 94;   // Ctrl-F1..F10: 94..103
inline constexpr int AltF1 = 104;   // Alt-F1..F10: 104..113
inline constexpr int ShiftF11 = 135, ShiftF12 = 136, CtrlF11 = 137, CtrlF12 = 138, AltF11 = 139,
                     AltF12 = 140;
inline constexpr int Home = 71, Up = 72, PgUp = 73, Left = 75, Right = 77, End = 79, Down = 80,
                     PgDn = 81, Ins = 82, Del = 83;
inline constexpr int CtrlLeft = 115, CtrlRight = 116, CtrlEnd = 117, CtrlPgDn = 118, CtrlHome = 119,
                     CtrlPgUp = 132;
inline constexpr int ShiftTab = 15;
inline constexpr int Alt1 = 120;  // Alt-1..Alt-9: 120..128, Alt-0: 129

// The scan code of a letter key ('a'..'z' or 'A'..'Z'), which Alt with that letter gives;
// 0 for anything else.
constexpr int letter(char c) {
  constexpr int codes[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                             49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
  if (c >= 'a' && c <= 'z') return codes[c - 'a'];
  if (c >= 'A' && c <= 'Z') return codes[c - 'A'];
  return 0;
}

static_assert(letter('x') == 45 && letter('Q') == 16 && letter('m') == 50);

}  // namespace dos::scan
