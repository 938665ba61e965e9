#pragma once
// Layer fonts/: the four board fonts and the current font.
// The four board fonts, read once at start-up, and access to single glyphs.
#include <cstdint>
#include <string>

#include "gfx/kit.h"

// The fonts layer's state, all of it; `reset_fonts` assigns a fresh one.
struct FontsState {
  Font font0{}, font1{}, font2{}, font3{};
  std::uint8_t simbol[8] = {};  // dot rows of the glyph fetched last, top first
  std::uint8_t tek_font = 0;    // current font 0..3: of the message at the cursor and of the kit
  std::uint8_t mem_font = 0;    // the current font, kept while the view is drawn afresh
};
extern FontsState fonts_state;

// The program's names for them.
inline Font& font0 = fonts_state.font0;
inline Font& font1 = fonts_state.font1;
inline Font& font2 = fonts_state.font2;
inline Font& font3 = fonts_state.font3;
inline std::uint8_t (&simbol)[8] = fonts_state.simbol;
inline std::uint8_t& tek_font = fonts_state.tek_font;
inline std::uint8_t& mem_font = fonts_state.mem_font;

// Reads fon0.fon .. fon3.fon (looked for in the current directory, then in the program's data
// directory). A file that cannot be opened is named in a console message, with where it was
// looked for, and the program ends with exit code 1; a short file gives 0xFF rows for the glyphs
// it lacks. A file of another size than 2048 bytes is named in a warning.
void read_fonts();
// Makes font `tek_font` the kit's current font (a tek_font above 3 leaves the kit's font).
void load_font();
// Makes `font` current: `tek_font` and the kit's font.
void set_font(int font);
// Copies the eight rows of glyph `sim` of font `tek_font` into `simbol`.
void get_simbol(std::uint8_t sim);

// Interface texts are drawn in font 0: while one of these lives, font 0 is current; the font
// that was current before comes back when it goes.
class InterfaceFont {
 public:
  InterfaceFont() : saved_(tek_font) { set_font(0); }
  ~InterfaceFont() { set_font(saved_); }
  InterfaceFont(const InterfaceFont&) = delete;
  InterfaceFont& operator=(const InterfaceFont&) = delete;

 private:
  std::uint8_t saved_;
};

// The fonts' state back to its value at start-up: no font read, font 0 current.
void reset_fonts();

// Turns a PC screen font (PSF 1 or 2, 8 dots wide, 8 rows or more, 256 glyphs or more) into a
// board font file: 256 glyphs of 8 rows. With `bold` every stroke is widened by one dot to the
// right. Returns an empty string on success, else what went wrong.
std::string psf_to_fon(const std::string& in_path, const std::string& out_path, bool bold);
