#pragma once
// Layer platform/: what the operating system and SDL give the program, and nothing else reaches.
// The modern keyboard as the DOS console saw it: typed text (any layout) becomes code page
// 866 characters, function, cursor, editing, Ctrl and Alt keys become DOS key bytes.
#include <SDL.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

struct KeyDown {
  std::string bytes;              // for the console; empty when the text input brings the key
  bool with_ctrl_or_alt = false;  // the text input that may follow for this key is not typed
};

// A key pressed: `key` as the layout names it, `scancode` where it sits, `mod` the modifiers.
// Letters with Ctrl or Alt go by the layout's Latin letter, or by the key's place on a US
// keyboard when the layout has none there (a Russian layout, say).
KeyDown map_key_down(SDL_Keycode key, SDL_Scancode scancode, std::uint16_t mod);

// Text typed: its code page 866 bytes; characters the code page lacks are dropped.
std::string map_text_input(std::string_view utf8);

}  // namespace platform
