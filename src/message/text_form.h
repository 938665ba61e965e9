#pragma once
// Layer message/: the message buffer and the meaning of its bytes.
// The text form of a message: what `tabloctl dump` writes and `tabloctl compose` reads, so that a
// script can write a message and a person can read it, review it and keep it in version control.
// Pure functions over bytes; the text is UTF-8.
//
//   - a character (32..255) is itself, in code page 866 (127 is its picture, ⌂); `{` is `{{`;
//   - a font code is `{font 1}`..`{font 4}`, numbered as the editor's font indicator and F6 show
//     the fonts (font 0, the file fon0.fon, is "1"); an effect code is `{NAME}`, its name in the
//     effect list (`{effect N}` is read too); any other byte is `{byte N}`;
//   - a new line starts before each effect that takes a screen group; line breaks are not part
//     of the message. `{}` stands for nothing: it ends a line whose last character is a space,
//     so that an editor that trims trailing spaces keeps them.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace text_form {

// The message (no zero byte) as text, each line ended by a line break.
std::string dump(std::span<const std::uint8_t> message);

// The number the operator knows font `font` (0..3) by: the editor's indicator shows 1..4.
int font_number(int font);

// One byte as the text form writes it.
std::string of_byte(std::uint8_t b);

// A place in the text where it is not a message, and why.
struct Error {
  int line = 0;    // from 1
  int column = 0;  // from 1, in characters
  std::string what;
};

struct Composed {
  std::vector<std::uint8_t> message;
  std::vector<Error> errors;  // empty when the text is a message; the first few only
};

// The message a text stands for. Names are matched ignoring case and runs of spaces; a name that
// matches no effect is reported with the nearest effect name, when one is near.
Composed compose(std::string_view text);

}  // namespace text_form
