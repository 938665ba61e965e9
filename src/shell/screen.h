#pragma once
// The main screen: frames, the board area, buttons, the key legend, the counters.
#include <cstdint>

#include "editor/message_buffer.h"
#include "fonts/fonts.h"

struct box {
  std::int16_t x, y, w, h;
};
extern const box boxes[14];

extern std::int16_t fontwidth, fontheight;  // of the kit's font 0, for centring texts
extern char buf[100];                       // texts and numbers are formatted here

void set_screen();
void limit(int kor);  // the free-byte counter; kor is 1 while the editor holds the end slot
void draw_button(int x, int y, int w, int h, const char* caption, int down);
void show_but(int but, int down);
void draw_box(int x, int y, int w, int h, int depth, int inside_color);
void name_key(int rez);  // 1 main screen, otherwise the editor
void put_sim_ten(int colf, int colt, int x, int y, const char* text);

// Interface texts are drawn in font 0: while one of these lives, font 0 is current; the font
// that was current before comes back when it goes.
class InterfaceFont {
 public:
  InterfaceFont() : saved_(tek_font) {
    tek_font = 0;
    load_font();
  }
  ~InterfaceFont() {
    tek_font = saved_;
    load_font();
  }
  InterfaceFont(const InterfaceFont&) = delete;
  InterfaceFont& operator=(const InterfaceFont&) = delete;

 private:
  std::uint8_t saved_;
};
