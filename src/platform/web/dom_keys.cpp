#include "platform/web/dom_keys.h"

#include "dos/cp866.h"
#include "dos/dos_keys.h"

namespace platform::web {

namespace {

std::string extended(int scan_code) { return std::string{'\0', static_cast<char>(scan_code)}; }

// The cursor and editing keys by the name the page gives them (the keypad's with NumLock off
// bear the same names); their scan codes alone and with Ctrl (0: Ctrl changes nothing).
struct CursorKey {
  std::string_view name;
  int plain;
  int ctrl;
};
constexpr CursorKey kCursorKeys[] = {
    {"Home", dos::scan::Home, dos::scan::CtrlHome},
    {"ArrowUp", dos::scan::Up, 0},
    {"PageUp", dos::scan::PgUp, dos::scan::CtrlPgUp},
    {"ArrowLeft", dos::scan::Left, dos::scan::CtrlLeft},
    {"ArrowRight", dos::scan::Right, dos::scan::CtrlRight},
    {"End", dos::scan::End, dos::scan::CtrlEnd},
    {"ArrowDown", dos::scan::Down, 0},
    {"PageDown", dos::scan::PgDn, dos::scan::CtrlPgDn},
    {"Insert", dos::scan::Ins, 0},
    {"Delete", dos::scan::Del, 0},
};

// 1..12 for "F1".."F12", else 0.
int function_key(std::string_view key) {
  if (key.size() < 2 || key.size() > 3 || key[0] != 'F') return 0;
  int n = 0;
  for (char c : key.substr(1)) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n >= 1 && n <= 12 ? n : 0;
}

// The one character `key` is, or 0 when it is a name ("Enter") or empty.
char32_t single_character(std::string_view key) {
  if (key.empty()) return 0;
  std::size_t pos = 0;
  const char32_t cp = cp866::next_utf8(key, pos);
  return pos == key.size() ? cp : 0;
}

// The Latin letter of a Ctrl or Alt combination: the layout's own when it has one there, else
// the one at the key's place on a US keyboard ("KeyA".."KeyZ").
char latin_letter(const DomKey& k) {
  const char32_t c = single_character(k.key);
  if (c >= 'a' && c <= 'z') return static_cast<char>(c);
  if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
  if (k.code.size() == 4 && k.code.starts_with("Key") && k.code[3] >= 'A' && k.code[3] <= 'Z')
    return static_cast<char>(k.code[3] - 'A' + 'a');
  return 0;
}

}  // namespace

std::string map_dom_key(const DomKey& k) {
  const bool ctrl = k.ctrl && !k.altgraph;
  const bool alt = k.alt && !k.altgraph;

  if (const int f = function_key(k.key); f != 0) {
    if (f <= 10) {
      const int base = alt       ? dos::scan::AltF1
                       : ctrl    ? dos::scan::CtrlF1
                       : k.shift ? dos::scan::ShiftF1
                                 : dos::scan::F1;
      return extended(base + f - 1);
    }
    const int base = alt       ? dos::scan::AltF11
                     : ctrl    ? dos::scan::CtrlF11
                     : k.shift ? dos::scan::ShiftF11
                               : dos::scan::F11;
    return extended(base + f - 11);
  }
  for (const auto& c : kCursorKeys)
    if (k.key == c.name) return extended(ctrl && c.ctrl != 0 ? c.ctrl : c.plain);
  if (k.key == "Escape") return "\x1b";
  if (k.key == "Enter") return ctrl ? "\n" : "\r";
  if (k.key == "Backspace") return ctrl ? "\x7f" : "\b";
  if (k.key == "Tab") return k.shift ? extended(dos::scan::ShiftTab) : "\t";

  if (!ctrl && !alt) {
    const int byte = cp866::from_unicode(single_character(k.key));
    if (byte < 32 || byte == 127) return {};
    return std::string(1, static_cast<char>(byte));
  }
  if (const char letter = latin_letter(k); letter != 0)
    return alt ? extended(dos::scan::letter(letter))
               : std::string(1, static_cast<char>(letter - 'a' + 1));
  // Alt with a digit of the top row: Alt-1..Alt-9, Alt-0.
  if (alt && k.code.size() == 6 && k.code.starts_with("Digit")) {
    const char d = k.code[5];
    if (d >= '1' && d <= '9') return extended(dos::scan::Alt1 + (d - '1'));
    if (d == '0') return extended(dos::scan::Alt1 + 9);
  }
  return {};
}

}  // namespace platform::web
