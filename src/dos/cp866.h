#pragma once
// Layer dos/: what DOS defined, as pure data and functions; no operating system in them.
// Code page 866, the character set of the screen, the fonts, the message files and the board.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace cp866 {

// Unicode code points of the bytes 0x80..0xFF, in rows of eight as code charts show them.
// clang-format off
inline constexpr std::array<char32_t, 128> upper_half = {
    // 0x80: А..П
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    // 0x90: Р..Я
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    // 0xA0: а..п
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    // 0xB0: box drawing
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    // 0xC0
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    // 0xD0
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    // 0xE0: р..я
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
    // 0xF0
    0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0,
};
// clang-format on

// The code page 866 byte of a code point, or -1 when the code page has none.
constexpr int from_unicode(char32_t cp) {
  if (cp < 0x80) return static_cast<int>(cp);
  for (std::size_t i = 0; i < upper_half.size(); ++i)
    if (upper_half[i] == cp) return static_cast<int>(0x80 + i);
  return -1;
}

constexpr char32_t to_unicode(std::uint8_t b) {
  return b < 0x80 ? char32_t{b} : upper_half[b - 0x80];
}

// Decodes one UTF-8 sequence at s[pos], advancing pos; malformed input gives U+FFFD.
constexpr char32_t next_utf8(std::string_view s, std::size_t& pos) {
  const auto b0 = static_cast<unsigned char>(s[pos++]);
  if (b0 < 0x80) return b0;
  int extra = b0 >= 0xF0 ? 3 : b0 >= 0xE0 ? 2 : b0 >= 0xC0 ? 1 : -1;
  if (extra < 0) return 0xFFFD;
  char32_t cp = b0 & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    if (pos >= s.size()) return 0xFFFD;
    const auto b = static_cast<unsigned char>(s[pos]);
    if ((b & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (b & 0x3F);
    ++pos;
  }
  return cp;
}

// UTF-8 text to code page 866 bytes; characters the code page lacks become '?'.
std::string from_utf8(std::string_view utf8);
// Code page 866 bytes to UTF-8.
std::string to_utf8(std::string_view bytes);

// A program text written in UTF-8 in the source and stored as code page 866 bytes,
// converted while compiling: "Текущий файл:"_cp is a zero-terminated const char*.
template <std::size_t N>
struct Text {
  char bytes[N]{};
  consteval Text(const char (&utf8)[N]) {
    std::string_view s(utf8, N - 1);
    std::size_t pos = 0, out = 0;
    while (pos < s.size()) {
      const int b = from_unicode(next_utf8(s, pos));
      if (b < 0) throw "character outside code page 866";
      bytes[out++] = static_cast<char>(b);
    }
  }
};

}  // namespace cp866

template <cp866::Text T>
constexpr const char* operator""_cp() {
  return T.bytes;
}
