// The page's key events become the same console bytes as the window's keys natively.
#include "platform/web/dom_keys.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::web::DomKey;
using platform::web::map_dom_key;

// The brace initializer keeps the leading NUL byte, which a string built from a char pointer would
// cut off. Each expected extended key is this zero byte followed by the key's scan code, and the
// scan codes are taken from the table below as they stand.
std::string ext(int scan) { return std::string{'\0', static_cast<char>(scan)}; }
// The cast keeps the bit pattern for values above 127, such as 0xA0, even where char is signed.
std::string one(int byte) { return std::string(1, static_cast<char>(byte)); }

// All flags default to false, so a designated initializer names only the modifiers that are held.
struct Mods {
  bool ctrl = false, alt = false, shift = false, altgraph = false;
};
// Shared presets for the common single-modifier cases; combinations are spelled inline in the
// table.
constexpr Mods kNone{};
constexpr Mods kCtrl{.ctrl = true};
constexpr Mods kAlt{.alt = true};
constexpr Mods kShift{.shift = true};

// The label is printed when a case fails. The code is the key's physical place and the key is what
// the layout produced. An empty bytes string expects the event to yield nothing.
struct Case {
  const char* what;
  const char* code;
  const char* key;
  Mods mods;
  std::string bytes;
};

TEST(DomKeys, KeysBecomeDosConsoleBytes) {
  // Several rows give a code and a key that disagree, to pin which one decides. The place decides
  // for Ctrl and Alt letters on a non-Latin layout and for keypad keys without NumLock. The key
  // decides when a layout moves the Latin letters and when NumLock makes the keypad type digits.
  // Rows with AltGr and with characters outside code page 866 check that these become the
  // character or nothing, not a control byte.
  const Case cases[] = {
      {"F1", "F1", "F1", kNone, ext(59)},
      {"F10", "F10", "F10", kNone, ext(68)},
      {"F11", "F11", "F11", kNone, ext(133)},
      {"F12", "F12", "F12", kNone, ext(134)},
      {"Shift-F1", "F1", "F1", kShift, ext(84)},
      {"Ctrl-F7", "F7", "F7", kCtrl, ext(100)},
      {"Ctrl-F9", "F9", "F9", kCtrl, ext(102)},
      {"Alt-F1", "F1", "F1", kAlt, ext(104)},
      {"Ctrl-F12", "F12", "F12", kCtrl, ext(138)},
      {"Up", "ArrowUp", "ArrowUp", kNone, ext(72)},
      {"Down", "ArrowDown", "ArrowDown", kNone, ext(80)},
      {"Left", "ArrowLeft", "ArrowLeft", kNone, ext(75)},
      {"Right", "ArrowRight", "ArrowRight", kNone, ext(77)},
      {"Home", "Home", "Home", kNone, ext(71)},
      {"End", "End", "End", kNone, ext(79)},
      {"PgUp", "PageUp", "PageUp", kNone, ext(73)},
      {"PgDn", "PageDown", "PageDown", kNone, ext(81)},
      {"Ins", "Insert", "Insert", kNone, ext(82)},
      {"Del", "Delete", "Delete", kNone, ext(83)},
      {"Ctrl-Left", "ArrowLeft", "ArrowLeft", kCtrl, ext(115)},
      {"Ctrl-Up has no code of its own", "ArrowUp", "ArrowUp", kCtrl, ext(72)},
      {"keypad 8 without NumLock", "Numpad8", "ArrowUp", kNone, ext(72)},
      {"keypad . without NumLock", "NumpadDecimal", "Delete", kNone, ext(83)},
      {"keypad 8 with NumLock types", "Numpad8", "8", kNone, "8"},
      {"Esc", "Escape", "Escape", kNone, one(27)},
      {"Enter", "Enter", "Enter", kNone, one(13)},
      {"keypad Enter", "NumpadEnter", "Enter", kNone, one(13)},
      {"Ctrl-Enter", "Enter", "Enter", kCtrl, one(10)},
      {"Backspace", "Backspace", "Backspace", kNone, one(8)},
      {"Tab", "Tab", "Tab", kNone, one(9)},
      {"Shift-Tab", "Tab", "Tab", kShift, ext(15)},
      {"Ctrl-D", "KeyD", "d", kCtrl, one(4)},
      {"Ctrl-Shift-A", "KeyA", "A", {.ctrl = true, .shift = true}, one(1)},
      {"Alt-X", "KeyX", "x", kAlt, ext(45)},
      {"Alt-X with CapsLock", "KeyX", "X", kAlt, ext(45)},
      {"Alt-1", "Digit1", "1", kAlt, ext(120)},
      {"Alt-0", "Digit0", "0", kAlt, ext(129)},
      // A Russian layout has no Latin letter there: the key's place decides.
      {"Ctrl-D on a Russian layout", "KeyD", "в", kCtrl, one(4)},
      {"Alt-X on a Russian layout", "KeyX", "ч", kAlt, ext(45)},
      // A layout that moves the Latin letters (AZERTY's A sits at Q): the letter decides.
      {"Ctrl-A on AZERTY", "KeyQ", "a", kCtrl, one(1)},
      {"Ctrl with a key that is no letter", "Comma", "б", kCtrl, ""},
      {"a Latin letter", "KeyA", "a", kNone, "a"},
      {"a capital", "KeyA", "A", kShift, "A"},
      {"a space", "Space", " ", kNone, " "},
      {"a Cyrillic letter", "KeyF", "а", kNone, one(0xA0)},
      {"a capital Cyrillic letter", "KeyQ", "Й", kShift, one(0x89)},
      {"ё", "Backquote", "ё", kNone, one(0xF1)},
      {"№ of the Russian layout", "Digit3", "№", kShift, one(0xFC)},
      // AltGr types the layout's characters; browsers on Windows report it as Ctrl and Alt.
      {"AltGr character", "KeyE", "€", {.ctrl = true, .alt = true, .altgraph = true}, ""},
      {"AltGr ł", "KeyL", "ł", {.altgraph = true}, ""},
      {"AltGr @ on a German layout",
       "KeyQ",
       "@",
       {.ctrl = true, .alt = true, .altgraph = true},
       "@"},
      {"a character code page 866 lacks", "KeyE", "€", kNone, ""},
      {"a modifier alone", "ShiftLeft", "Shift", kShift, ""},
      {"a dead key", "BracketLeft", "Dead", kNone, ""},
      {"a key the PC keyboard lacked", "AudioVolumeUp", "AudioVolumeUp", kNone, ""},
      {"a key with no name", "", "", kNone, ""},
      {"F13 is no function key of the PC", "F13", "F13", kNone, ""},
  };
  // EXPECT_EQ rather than ASSERT_EQ lets every row run and report even after one fails.
  for (const Case& c : cases) {
    // The DomKey fields are filled in order: code, key, ctrl, alt, shift, altgraph. Swapping two
    // of the flags here would silently retarget the modifier rows.
    const DomKey k{c.code, c.key, c.mods.ctrl, c.mods.alt, c.mods.shift, c.mods.altgraph};
    EXPECT_EQ(map_dom_key(k), c.bytes) << c.what;
  }
}

}  // namespace
