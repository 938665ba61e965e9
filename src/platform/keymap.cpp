/*
 * Turns SDL key presses and typed text into the bytes the DOS console queue takes. `map_key_down`
 * handles the function, cursor, editing, Enter, Backspace, Tab and Escape keys, and Ctrl or Alt
 * with a letter or Alt with a digit. Any other key gets empty bytes, so that its text input event
 * brings the character, which `map_text_input` turns into code page 866.
 */
#include "platform/keymap.h"

#include "dos/cp866.h"
#include "dos/dos_keys.h"

namespace platform {

namespace {

// Two bytes, a zero then the scan code; the brace list keeps the leading zero byte, which a
// constructor from a C string would stop at.
std::string extended(int scan_code) { return std::string{'\0', static_cast<char>(scan_code)}; }

// The cursor and editing keys: their scan codes alone and with Ctrl (0: Ctrl changes nothing).
struct CursorKey {
  SDL_Keycode key;
  SDL_Keycode keypad;  // the same key on the keypad with NumLock off
  int plain;
  int ctrl;
};
constexpr CursorKey kCursorKeys[] = {
    {SDLK_HOME, SDLK_KP_7, dos::scan::Home, dos::scan::CtrlHome},
    {SDLK_UP, SDLK_KP_8, dos::scan::Up, 0},
    {SDLK_PAGEUP, SDLK_KP_9, dos::scan::PgUp, dos::scan::CtrlPgUp},
    {SDLK_LEFT, SDLK_KP_4, dos::scan::Left, dos::scan::CtrlLeft},
    {SDLK_RIGHT, SDLK_KP_6, dos::scan::Right, dos::scan::CtrlRight},
    {SDLK_END, SDLK_KP_1, dos::scan::End, dos::scan::CtrlEnd},
    {SDLK_DOWN, SDLK_KP_2, dos::scan::Down, 0},
    {SDLK_PAGEDOWN, SDLK_KP_3, dos::scan::PgDn, dos::scan::CtrlPgDn},
    {SDLK_INSERT, SDLK_KP_0, dos::scan::Ins, 0},
    {SDLK_DELETE, SDLK_KP_PERIOD, dos::scan::Del, 0},
};

}  // namespace

KeyDown map_key_down(SDL_Keycode key, SDL_Scancode scancode, std::uint16_t mod) {
  // AltGr types the characters of the layout; it is neither Ctrl nor Alt here.
  const bool altgr = (mod & (KMOD_RALT | KMOD_MODE)) != 0;
  const bool ctrl = (mod & KMOD_CTRL) != 0 && !altgr;
  // Only the left Alt is Alt, since the right one was taken as AltGr above.
  const bool alt = (mod & KMOD_LALT) != 0;
  const bool shift = (mod & KMOD_SHIFT) != 0;
  const bool numlock = (mod & KMOD_NUM) != 0;
  KeyDown out;
  out.with_ctrl_or_alt = ctrl || alt;

  if (key >= SDLK_F1 && key <= SDLK_F10) {
    // Alt wins over Ctrl and Ctrl over Shift; each base is followed by the codes of F2 to F10, so
    // F3 with Ctrl is CtrlF1 + 2.
    const int base = alt     ? dos::scan::AltF1
                     : ctrl  ? dos::scan::CtrlF1
                     : shift ? dos::scan::ShiftF1
                             : dos::scan::F1;
    out.bytes = extended(base + static_cast<int>(key - SDLK_F1));
    return out;
  }
  if (key == SDLK_F11 || key == SDLK_F12) {
    // F11 and F12 have bases of their own, and n picks the first or the second code.
    const int n = key == SDLK_F11 ? 0 : 1;
    const int base = alt     ? dos::scan::AltF11
                     : ctrl  ? dos::scan::CtrlF11
                     : shift ? dos::scan::ShiftF11
                             : dos::scan::F11;
    out.bytes = extended(base + n);
    return out;
  }
  for (const auto& c : kCursorKeys) {
    // A keypad key is a cursor key only with NumLock off; with it on, its digit comes as text.
    if (key == c.key || (key == c.keypad && !numlock)) {
      // Ctrl with a key whose `ctrl` is 0 gives the plain code.
      out.bytes = extended(ctrl && c.ctrl != 0 ? c.ctrl : c.plain);
      return out;
    }
  }
  switch (key) {
    case SDLK_ESCAPE: out.bytes = "\x1b"; return out;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: out.bytes = ctrl ? "\n" : "\r"; return out;
    case SDLK_BACKSPACE: out.bytes = ctrl ? "\x7f" : "\b"; return out;
    case SDLK_TAB: out.bytes = shift ? extended(dos::scan::ShiftTab) : "\t"; return out;
    default: break;
  }
  if (!ctrl && !alt) return out;  // the text input brings the key

  char letter = 0;
  // The layout's Latin letter comes first; on a Russian layout, the key in the place of A falls
  // back to its scancode and gives 'a'.
  if (key >= SDLK_a && key <= SDLK_z)
    letter = static_cast<char>(key);
  else if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
    letter = static_cast<char>('a' + (scancode - SDL_SCANCODE_A));
  if (letter != 0) {
    out.bytes = alt ? extended(dos::scan::letter(letter))
                    : std::string(1, static_cast<char>(letter - 'a' + 1));
    return out;
  }
  // SDL numbers the keys 1 to 9 and then 0 in a row, so Alt-0 is Alt1 + 9.
  if (alt && scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_0)
    out.bytes = extended(dos::scan::Alt1 + (scancode - SDL_SCANCODE_1));
  return out;
}

std::string map_text_input(std::string_view utf8) {
  std::string out;
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const int byte = cp866::from_unicode(cp866::next_utf8(utf8, pos));
    // Bytes below 32 and 127 are dropped, so no control character enters as typed text.
    if (byte >= 32 && byte != 127) out.push_back(static_cast<char>(byte));
  }
  return out;
}

}  // namespace platform
