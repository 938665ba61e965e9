#pragma once
// Helpers of the editor's tests: the buffer's invariants, cells of the text view read back from
// the screen, and message files written for a run.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "editor/message_buffer.h"
#include "fonts/fonts.h"
#include "gfx/kit.h"
#include "support/run.h"

namespace edtest {

inline int px(int x, int y) { return gfx::screen.pixels[y * gfx::kWidth + x]; }

inline const Font& font_record(int n) {
  switch (n) {
    case 1: return font1;
    case 2: return font2;
    case 3: return font3;
    default: return font0;
  }
}

// Top left pixel of the view's cell that shows byte `index` with `golova` at the top left.
inline int cell_x(int index, int top) { return 50 + 8 * ((index - top) % 50); }
inline int cell_y(int index, int top) { return 50 + 10 * ((index - top) / 50); }

// Whether the 8 x 8 pixels at (x, y) show glyph `c` of font `font` in `fg` on `bg`.
inline ::testing::AssertionResult shows_glyph(int x, int y, std::uint8_t c, int font, int fg,
                                              int bg) {
  const Font& f = font_record(font);
  for (int r = 0; r < 8; ++r)
    for (int col = 0; col < 8; ++col) {
      const bool set = (f.data[16 * c + r] >> (7 - col)) & 1;
      const int want = set ? fg : bg;
      if (px(x + col, y + r) != want)
        return ::testing::AssertionFailure()
               << "glyph " << int(c) << " of font " << font << " at (" << x << ", " << y
               << "): pixel (" << x + col << ", " << y + r << ") is " << px(x + col, y + r)
               << ", not " << want;
    }
  return ::testing::AssertionSuccess();
}

// Whether a text of code page 866 bytes is shown at (x, y) in font `font`.
inline ::testing::AssertionResult shows_text(int x, int y, const char* text, int fg, int bg,
                                             int font = 0) {
  for (int i = 0; text[i]; ++i) {
    auto r = shows_glyph(x + 8 * i, y, static_cast<std::uint8_t>(text[i]), font, fg, bg);
    if (!r) return r << " (character " << i << " of the text)";
  }
  return ::testing::AssertionSuccess();
}

// Whether every pixel of the rectangle has colour `c`.
inline ::testing::AssertionResult filled(int x1, int y1, int x2, int y2, int c) {
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x)
      if (px(x, y) != c)
        return ::testing::AssertionFailure()
               << "pixel (" << x << ", " << y << ") is " << px(x, y) << ", not " << c;
  return ::testing::AssertionSuccess();
}

inline std::vector<std::uint8_t> bytes(const std::string& s) { return {s.begin(), s.end()}; }

// The message of the buffer: indices 0 .. n - 1 where n is the length in the current form.
inline std::vector<std::uint8_t> message(bool editing) {
  int n = editing ? xvost : xvost + 1;
  if (!editing && xvost == 0 && text_buf[0] == 0) n = 0;
  if (n < 0) n = 0;
  return {text_buf, text_buf + n};
}

// Writes a message file and gives its path.
inline std::string write_message(const std::vector<std::uint8_t>& content,
                                 const std::string& name = "long.$$$") {
  const std::string path = test::temp_dir() + "/" + name;
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(content.data()),
            static_cast<std::streamsize>(content.size()));
  return path;
}

// The invariants that hold while the editor waits for a key.
inline ::testing::AssertionResult editing_invariants() {
  if (!(0 <= adr_text && adr_text <= xvost && xvost <= kCapacity))
    return ::testing::AssertionFailure() << "adr_text " << adr_text << ", xvost " << xvost;
  if (text_buf[xvost] != ' ')
    return ::testing::AssertionFailure() << "end slot holds " << int(text_buf[xvost]);
  for (int i = xvost + 1; i < kBufferSize; ++i)
    if (text_buf[i] != 0)
      return ::testing::AssertionFailure() << "byte " << i << " after the end slot is "
                                           << int(text_buf[i]);
  if (golova < 0 || golova % 50 != 0)
    return ::testing::AssertionFailure() << "golova " << golova;
  const int pos = adr_text - golova;
  if (pos < 0 || pos >= 50 * 31)
    return ::testing::AssertionFailure() << "cursor " << adr_text << " outside the view from "
                                         << golova;
  if (curx != 50 + 8 * (pos % 50) || cury != 50 + 10 * (pos / 50))
    return ::testing::AssertionFailure() << "cursor cell (" << curx << ", " << cury
                                         << ") is not that of " << adr_text << " from "
                                         << golova;
  if (MarkBlock == 1 && !(0 <= BegBlock && BegBlock <= EndBlock && EndBlock <= xvost))
    return ::testing::AssertionFailure() << "block " << BegBlock << ".." << EndBlock
                                         << " with xvost " << xvost;
  return ::testing::AssertionSuccess();
}

}  // namespace edtest
