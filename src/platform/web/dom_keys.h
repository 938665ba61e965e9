#pragma once
// Layer platform/: what the operating system and SDL give the program, and nothing else reaches.
// The page's keyboard as the DOS console saw it: a key event of the page (its `code`, the key's
// place, and its `key`, what the layout makes of it) becomes DOS console bytes, as the window's
// keyboard does natively. Pure: no part of the browser is called here.
#include <string>
#include <string_view>

namespace platform::web {

struct DomKey {
  std::string_view code;  // "KeyA", "Digit1", "F5", "Numpad7", ...
  std::string_view key;   // "a", "ф", "Enter", "ArrowUp", "Home", ...
  bool ctrl = false;
  bool alt = false;
  bool shift = false;
  bool altgraph =
      false;  // AltGr held: it types the layout's characters, it is neither Ctrl nor Alt
};

// The bytes for the console; empty when the key gives none (a modifier alone, a character code
// page 866 lacks, a combination the PC keyboard had no code for).
std::string map_dom_key(const DomKey& k);

}  // namespace platform::web
