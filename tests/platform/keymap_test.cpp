/*
 * Checks how the platform turns keyboard events into the byte stream of a DOS-style console.
 * map_key_down takes an SDL keycode, scancode and modifier mask and gives a byte string. That
 * string is a zero byte and a scan code for extended keys, one byte for control keys, or nothing
 * when a text-input event will carry the character. Its with_ctrl_or_alt flag marks keys pressed
 * with Ctrl or Alt. map_text_input turns UTF-8 text into code page 866 bytes.
 */
#include "platform/keymap.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::map_key_down;
using platform::map_text_input;

// An extended key as the console reads it: a zero byte, then the scan code, so ext(59) is the two
// bytes 0 and 59.
std::string ext(int scan) { return std::string{'\0', static_cast<char>(scan)}; }
// A single plain byte, for control characters such as Esc (27) or Ctrl-D (4).
std::string one(int byte) { return std::string(1, static_cast<char>(byte)); }

// One table row; `what` labels a failure, and `drops_text` is the expected with_ctrl_or_alt flag.
struct Case {
  const char* what;
  SDL_Keycode key;
  SDL_Scancode scancode;
  std::uint16_t mod;
  std::string bytes;
  bool drops_text;
};

// Ctrl and Alt keys get bytes even on non-Latin layouts, taken from the scancode's place, while a
// Latin letter moved by the layout is taken by its keycode. Plain, shifted and AltGr keys give no
// bytes. With NumLock, keypad digits also give none, but keypad Enter still gives 13. Alt pressed
// alone gives nothing, yet still sets the flag.
TEST(Keymap, KeysBecomeDosConsoleBytes) {
  const Case cases[] = {
      {"F1", SDLK_F1, SDL_SCANCODE_F1, KMOD_NONE, ext(59), false},
      {"F10", SDLK_F10, SDL_SCANCODE_F10, KMOD_NONE, ext(68), false},
      {"F11", SDLK_F11, SDL_SCANCODE_F11, KMOD_NONE, ext(133), false},
      {"F12", SDLK_F12, SDL_SCANCODE_F12, KMOD_NONE, ext(134), false},
      {"Shift-F1", SDLK_F1, SDL_SCANCODE_F1, KMOD_LSHIFT, ext(84), false},
      {"Ctrl-F7", SDLK_F7, SDL_SCANCODE_F7, KMOD_LCTRL, ext(100), true},
      {"Ctrl-F9 right Ctrl", SDLK_F9, SDL_SCANCODE_F9, KMOD_RCTRL, ext(102), true},
      {"Alt-F1", SDLK_F1, SDL_SCANCODE_F1, KMOD_LALT, ext(104), true},
      {"Up", SDLK_UP, SDL_SCANCODE_UP, KMOD_NONE, ext(72), false},
      {"Down", SDLK_DOWN, SDL_SCANCODE_DOWN, KMOD_NONE, ext(80), false},
      {"Left", SDLK_LEFT, SDL_SCANCODE_LEFT, KMOD_NONE, ext(75), false},
      {"Right", SDLK_RIGHT, SDL_SCANCODE_RIGHT, KMOD_NONE, ext(77), false},
      {"Home", SDLK_HOME, SDL_SCANCODE_HOME, KMOD_NONE, ext(71), false},
      {"End", SDLK_END, SDL_SCANCODE_END, KMOD_NONE, ext(79), false},
      {"PgUp", SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, KMOD_NONE, ext(73), false},
      {"PgDn", SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, KMOD_NONE, ext(81), false},
      {"Ins", SDLK_INSERT, SDL_SCANCODE_INSERT, KMOD_NONE, ext(82), false},
      {"Del", SDLK_DELETE, SDL_SCANCODE_DELETE, KMOD_NONE, ext(83), false},
      {"Ctrl-Left", SDLK_LEFT, SDL_SCANCODE_LEFT, KMOD_LCTRL, ext(115), true},
      {"keypad 8 without NumLock", SDLK_KP_8, SDL_SCANCODE_KP_8, KMOD_NONE, ext(72), false},
      {"keypad . without NumLock", SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, KMOD_NONE, ext(83),
       false},
      {"keypad 8 with NumLock types", SDLK_KP_8, SDL_SCANCODE_KP_8, KMOD_NUM, "", false},
      {"Esc", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KMOD_NONE, one(27), false},
      {"Enter", SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_NONE, one(13), false},
      {"keypad Enter", SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KMOD_NUM, one(13), false},
      {"Backspace", SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, KMOD_NONE, one(8), false},
      {"Tab", SDLK_TAB, SDL_SCANCODE_TAB, KMOD_NONE, one(9), false},
      {"Shift-Tab", SDLK_TAB, SDL_SCANCODE_TAB, KMOD_LSHIFT, ext(15), false},
      {"Ctrl-D", SDLK_d, SDL_SCANCODE_D, KMOD_LCTRL, one(4), true},
      {"Ctrl-Shift-A", SDLK_a, SDL_SCANCODE_A, KMOD_LCTRL | KMOD_LSHIFT, one(1), true},
      {"Alt-X", SDLK_x, SDL_SCANCODE_X, KMOD_LALT, ext(45), true},
      {"Alt-X with CapsLock", SDLK_x, SDL_SCANCODE_X, KMOD_LALT | KMOD_CAPS, ext(45), true},
      {"Alt-1", SDLK_1, SDL_SCANCODE_1, KMOD_LALT, ext(120), true},
      // A layout whose key there is not Latin: the key's place decides.
      {"Alt on a Russian layout's Ч", 0x447, SDL_SCANCODE_X, KMOD_LALT, ext(45), true},
      {"Ctrl on a Russian layout's В", 0x432, SDL_SCANCODE_D, KMOD_LCTRL, one(4), true},
      // A layout that moves Latin letters: the letter decides (AZERTY's A sits on Q).
      {"Alt-A on AZERTY", SDLK_a, SDL_SCANCODE_Q, KMOD_LALT, ext(30), true},
      // Plain letters and AltGr come as text input.
      {"plain letter", SDLK_x, SDL_SCANCODE_X, KMOD_NONE, "", false},
      {"shifted letter", SDLK_x, SDL_SCANCODE_X, KMOD_LSHIFT, "", false},
      {"AltGr", SDLK_e, SDL_SCANCODE_E, KMOD_RALT, "", false},
      {"AltGr as Ctrl+RAlt", SDLK_e, SDL_SCANCODE_E, KMOD_LCTRL | KMOD_RALT, "", false},
      {"Alt alone", SDLK_LALT, SDL_SCANCODE_LALT, KMOD_LALT, "", true},
  };
  // Each row is checked on both results and reported under its label, so one wrong row does not
  // hide the others.
  for (const auto& c : cases) {
    const auto got = map_key_down(c.key, c.scancode, c.mod);
    EXPECT_EQ(got.bytes, c.bytes) << c.what;
    EXPECT_EQ(got.with_ctrl_or_alt, c.drops_text) << c.what;
  }
}

// Multi-byte UTF-8 characters map one-to-one onto code page bytes, and ASCII passes through
// unchanged.
TEST(Keymap, TextInputBecomesCodePage866) {
  EXPECT_EQ(map_text_input("a"), "a");
  EXPECT_EQ(map_text_input("Ж"), one(0x86));
  EXPECT_EQ(map_text_input("ёЁ"), one(0xF1) + one(0xF0));
  EXPECT_EQ(map_text_input("№ "), one(0xFC) + " ");
  // Characters the code page lacks are dropped, the rest kept.
  EXPECT_EQ(map_text_input("a€b"), "ab");
  // A character outside the code page that is alone in the text leaves an empty result, not a
  // replacement byte.
  EXPECT_EQ(map_text_input("😀"), "");
}

}  // namespace
