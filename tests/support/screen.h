#pragma once
// The screen read back in tests: single pixels, a copy of all of it, glyphs and texts as the
// program's fonts draw them, and rectangles of one colour.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "fonts/fonts.h"
#include "gfx/kit.h"

namespace test {

// The colour of the screen's pixel (x, y).
inline int px(int x, int y) { return gfx::screen.pixels[y * gfx::kWidth + x]; }

// Every pixel of the screen, row by row.
inline std::vector<std::uint8_t> screen_copy() {
  return {gfx::screen.pixels, gfx::screen.pixels + sizeof gfx::screen.pixels};
}

// The record of font `n` (0..3; any other number is font 0).
inline const Font& font_record(int n) {
  switch (n) {
    case 1: return font1;
    case 2: return font2;
    case 3: return font3;
    default: return font0;
  }
}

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

// Whether a text of code page 866 bytes is shown with its top left at (x, y) in font `font`.
inline ::testing::AssertionResult shows_text(int x, int y, const char* text, int fg, int bg,
                                             int font = 0) {
  for (int i = 0; text[i]; ++i) {
    auto r = shows_glyph(x + 8 * i, y, static_cast<std::uint8_t>(text[i]), font, fg, bg);
    if (!r) return r << " (character " << i << " of the text)";
  }
  return ::testing::AssertionSuccess();
}

// Whether every pixel of the rectangle x1..x2 x y1..y2 has colour `c`.
inline ::testing::AssertionResult filled(int x1, int y1, int x2, int y2, int c) {
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x)
      if (px(x, y) != c)
        return ::testing::AssertionFailure()
               << "pixel (" << x << ", " << y << ") is " << px(x, y) << ", not " << c;
  return ::testing::AssertionSuccess();
}

}  // namespace test
