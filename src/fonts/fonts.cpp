#include "fonts/fonts.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/files.h"
#include "platform/platform.h"

FontsState fonts_state;

namespace {

constexpr std::size_t kGlyphs = 256;
constexpr std::size_t kRows = 8;   // rows of a glyph in the file
constexpr std::size_t kSlot = 16;  // bytes of a glyph slot in the kit's record

// The record of font `n`, or nullptr for a number that names no font.
Font* font_record(int n) {
  switch (n) {
    case 0: return &font0;
    case 1: return &font1;
    case 2: return &font2;
    case 3: return &font3;
    default: return nullptr;
  }
}

// Still in text mode here: the console is where the operator sees it.
[[noreturn]] void cannot_read(const char* name) {
  std::fprintf(stderr, "Cannot read font file %s.\n", name);
  std::fprintf(stderr, "It was looked for in %s.\n", platform::data_file_places().c_str());
  platform::exit_program(1);
}

// No font file comes near this; a larger one is not read.
constexpr std::size_t kLargestFile = 1u << 20;

void read_font(const char* name, Font& font) {
  const std::string path = platform::find_data_file(name);
  const platform::FileBytes file = platform::read_file(path, kLargestFile);
  if (!file.error.empty()) cannot_read(name);
  font.width = 8;
  font.height = 8;
  std::uint8_t* out = font.data;
  for (std::size_t c = 0; c < kGlyphs; ++c) {
    // A short file's missing glyphs become solid blocks.
    for (std::size_t r = 0; r < kRows; ++r) {
      const std::size_t at = c * kRows + r;
      *out++ = at < file.bytes.size() ? file.bytes[at] : 0xFF;
    }
    for (std::size_t r = kRows; r < kSlot; ++r) *out++ = 0;
  }
  // Either is read all the same, but a file of the wrong size is rarely the font meant.
  if (file.bytes.size() < kGlyphs * kRows)
    std::fprintf(stderr,
                 "Warning: font file %s is shorter than %zu bytes; the glyphs it lacks show as "
                 "solid blocks.\n",
                 path.c_str(), kGlyphs * kRows);
  else if (file.bytes.size() > kGlyphs * kRows)
    std::fprintf(stderr, "Warning: font file %s is longer than %zu bytes; the rest is not used.\n",
                 path.c_str(), kGlyphs * kRows);
}

}  // namespace

void read_fonts() {
  static const char* const names[4] = {"fon0.fon", "fon1.fon", "fon2.fon", "fon3.fon"};
  for (int n = 0; n < 4; ++n) read_font(names[n], *font_record(n));
}

void load_font() {
  if (const Font* font = font_record(tek_font)) fontset(font);
}

void set_font(int font) {
  tek_font = static_cast<std::uint8_t>(font);
  load_font();
}

void get_simbol(std::uint8_t sim) {
  const Font* font = font_record(tek_font);
  if (font == nullptr) return;
  for (std::size_t r = 0; r < kRows; ++r) simbol[r] = font->data[kSlot * sim + r];
}

void reset_fonts() { fonts_state = FontsState{}; }
