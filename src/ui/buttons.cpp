/*
 * Draws the main screen's buttons and sunk boxes with kit lines and fills. draw_button paints the
 * face, the caption and a bevel; draw_place_button and show_but first look the rectangle up in
 * boxes. show_but gives numbers 3 to 9 fixed captions and 10 a caption built from ComPort, all
 * drawn under an InterfaceFont held for the call.
 */
#include "ui/buttons.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "dos/cp866.h"
#include "fonts/fonts.h"
#include "gfx/kit.h"
#include "ui/places.h"
#include "ui/status.h"

namespace {

std::string com_caption() { return "Com" + std::to_string(ComPort); }

void hline(int colour, int x1, int x2, int y) { drwline(1, colour, x1, y, x2, y); }
void vline(int colour, int x, int y1, int y2) { drwline(1, colour, x, y1, x, y2); }

}  // namespace

void draw_button(int x, int y, int w, int h, const char* caption, int down) {
  const int x2 = x + w, y2 = y + h;
  drwfillbox(1, 7, x + 1, y + 1, x2, y2 - 1);
  const int n = static_cast<int>(std::strlen(caption));
  // The caption is centred in whole pixels: with w 56, fontwidth 8 and four letters, tx is x + (56
  // - 32 + 1) / 2 = x + 12.
  const int tx = x + (w - n * fontwidth + 1) / 2;
  const int ty = y + (h - fontheight + 1) / 2 + 1;
  if (down)
    drwstring(1, 0, 7, caption, tx + 1, ty + 1);
  else
    drwstring(1, 0, 7, caption, tx, ty);
  // A raised button gets two-pixel light (15) top and left edges and dark (8) bottom and right
  // edges. A pressed one keeps only a one-pixel dark top and left and draws its bottom in the face
  // colour 7.
  if (!down) {
    vline(15, x, y + 1, y2 - 1);
    vline(15, x + 1, y, y2 - 1);
    hline(15, x + 1, x2 - 1, y);
    hline(15, x + 1, x2, y + 1);
    hline(8, x + 1, x2 - 1, y2);
    hline(8, x + 1, x2, y2 - 1);
    vline(8, x2, y + 1, y2 - 1);
    vline(8, x2 - 1, y + 1, y2 - 1);
  } else {
    hline(7, x + 1, x2 - 1, y2);
    hline(8, x + 1, x2 - 1, y);
    vline(8, x, y + 1, y2 - 1);
  }
  hline(0, x + 1, x2 - 1, y - 1);
  hline(0, x + 1, x2 - 1, y2 + 1);
  vline(0, x - 1, y + 1, y2 - 1);
  vline(0, x2 + 1, y + 1, y2 - 1);
  drwpoint(1, 0, x, y);
  drwpoint(1, 0, x2, y);
  drwpoint(1, 0, x, y2);
  drwpoint(1, 0, x2, y2);
}

void draw_place_button(int place, const char* caption, int down) {
  const box& b = boxes[place];
  draw_button(b.x, b.y, b.w, b.h, caption, down);
}

void show_but(int but, int down) {
  static const char* const captions[] = {"Пуск"_cp, "Стоп"_cp, "File", "Edit",
                                         "Send",    "Modem",   "Exit"};
  // Any number outside 3..10 returns at once, which keeps captions[but - 3] within its seven
  // entries.
  if (but < 3 || but > 10) return;
  InterfaceFont font;
  if (but == 10)
    draw_place_button(kComButton, com_caption().c_str(), down);
  else
    draw_place_button(but, captions[but - 3], down);
}

void draw_box(int x, int y, int w, int h, int depth, int inside_color) {
  drwfillbox(1, inside_color, x + depth, y + depth, x + w - depth, y + h - depth);
  // Pass i draws the ring i pixels in, dark on the top and left and light on the bottom and right,
  // so the box looks sunk by depth pixels.
  for (int i = 0; i < depth; ++i) {
    hline(8, x + i, x + w - i, y + i);
    hline(15, x + i, x + w - i, y + h - i);
    vline(8, x + i, y + i, y + h - i);
    vline(15, x + w - i, y + i, y + h - i);
  }
}
