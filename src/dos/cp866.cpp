/*
 * Converts whole strings between UTF-8 and code page 866, one character at a time, through the
 * header's per-character mappings.
 */
#include "dos/cp866.h"

namespace cp866 {

std::string from_utf8(std::string_view utf8) {
  std::string out;
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const int b = from_unicode(next_utf8(utf8, pos));
    // Characters without a code page byte become '?', and so does the U+FFFD that malformed input
    // decodes to.
    out.push_back(static_cast<char>(b < 0 ? '?' : b));
  }
  return out;
}

std::string to_utf8(std::string_view bytes) {
  std::string out;
  for (char c : bytes) {
    const char32_t cp = to_unicode(static_cast<std::uint8_t>(c));
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

}  // namespace cp866
