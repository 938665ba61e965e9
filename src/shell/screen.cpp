#include "shell/screen.h"

#include <cstdio>
#include <cstring>

#include "editor/message_buffer.h"
#include "editor/text_view.h"
#include "fonts/fonts.h"
#include "gfx/kit.h"
#include "platform/cp866.h"
#include "shell/program.h"
#include "simulator/board.h"

const box boxes[14] = {
    {0, 0, 0, 0},        {152, 409, 288, 23}, {92, 457, 56, 16},  {84, 409, 48, 16},
    {84, 409, 48, 16},   {575, 40, 56, 16},   {575, 70, 56, 16},  {575, 100, 56, 16},
    {575, 130, 56, 16},  {575, 190, 56, 16},  {248, 457, 64, 16}, {354, 457, 40, 16},
    {429, 457, 48, 16},  {583, 457, 40, 16},
};

std::int16_t fontwidth, fontheight;
char buf[100];

namespace {

void draw_entry(int entry, const char* caption, int down) {
  const box& b = boxes[entry];
  draw_button(b.x, b.y, b.w, b.h, caption, down);
}

const char* com_caption() {
  std::snprintf(buf, sizeof buf, "Com%d", ComPort);
  return buf;
}

void hline(int colour, int x1, int x2, int y) { drwline(1, colour, x1, y, x2, y); }
void vline(int colour, int x, int y1, int y2) { drwline(1, colour, x, y1, x, y2); }

// The board-capacity sign: a digit of font 0 drawn dot by dot as the board would show it.
void draw_big_digit(std::uint8_t digit, int left) {
  get_simbol(digit);
  for (int col = 0; col < 8; ++col)
    for (int row = 0; row < 8; ++row) {
      const bool lit = (simbol[row] >> (7 - col)) & 1;
      p_pixel(1, lit ? 0 : 8, left + 3 * col, 320 + 3 * row);
    }
}

}  // namespace

void set_screen() {
  drwfillbox(1, 8, 0, 0, 639, 479);
  drwbox(1, 7, 0, 0, 639, 479);
  drwbox(1, 7, 3, 3, 550, 450);
  draw_box(142, 399, 308, 43, 4, 7);
  drwfillbox(1, 0, 149, 406, 443, 435);
  drwbox(1, 0, 145, 402, 447, 439);
  drwbox(1, 0, 144, 401, 448, 440);
  drwfillbox(1, 7, 45, 45, 460, 360);
  drwbox(1, 0, 44, 44, 461, 361);
  drwfillbox(1, 0, 145, 370, 361, 386);
  drwbox(1, 7, 143, 368, 363, 388);

  tek_font = 0;
  load_font();
  int w = 0, h = 0;
  fontgetinfo(&w, &h);
  fontwidth = static_cast<std::int16_t>(w);
  fontheight = static_cast<std::int16_t>(h);

  draw_entry(2, "Шрифт"_cp, 0);
  draw_entry(3, "Пуск"_cp, 0);
  draw_entry(5, "File", 0);
  draw_entry(6, "Edit", 0);
  draw_entry(7, "Send", 0);
  draw_entry(8, "Modem", 0);
  draw_entry(9, "Exit", 0);
  draw_entry(10, "Замена"_cp, 0);
  draw_entry(11, "Знак"_cp, 0);
  draw_entry(12, "Режим"_cp, 0);
  draw_entry(13, com_caption(), 0);

  name_key(1);
  put_font();

  drwstring(1, 0, 8, "ТАБЛО: редактор сообщений"_cp, 80, 22);
  drwstring(1, 0, 8, "для табло бегущей строки"_cp, 80, 32);
  drwstring(1, 13, 8, "версия 1.0"_cp, 360, 10);

  draw_big_digit('1', 478);
  draw_big_digit('2', 502);
  drwstring(1, 0, 8, "символов"_cp, 470, 350);

  limit(0);
}

void limit(int kor) {
  InterfaceFont font;
  drwstring(1, 0, 8, "Свободно"_cp, 475, 70);
  drwstring(1, 15, 8, "    ", 491, 80);
  drwstring(1, 0, 8, "байт"_cp, 491, 90);
  const int free_bytes = xvost == 0 ? kCapacity : kCapacity - 1 - xvost + kor;
  std::snprintf(buf, sizeof buf, "%d", free_bytes);
  drwstring(1, 15, 8, buf, 491, 80);
}

void draw_button(int x, int y, int w, int h, const char* caption, int down) {
  const int x2 = x + w, y2 = y + h;
  drwfillbox(1, 7, x + 1, y + 1, x2, y2 - 1);
  const int n = static_cast<int>(std::strlen(caption));
  const int tx = x + (w - n * fontwidth + 1) / 2;
  const int ty = y + (h - fontheight + 1) / 2 + 1;
  if (down)
    drwstring(1, 0, 7, caption, tx + 1, ty + 1);
  else
    drwstring(1, 0, 7, caption, tx, ty);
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

void show_but(int but, int down) {
  static const char* const captions[] = {"Пуск"_cp, "Стоп"_cp, "File", "Edit",
                                         "Send",    "Modem",   "Exit"};
  if (but < 3 || but > 10) return;
  InterfaceFont font;
  if (but == 10)
    draw_entry(13, com_caption(), down);
  else
    draw_entry(but, captions[but - 3], down);
}

void draw_box(int x, int y, int w, int h, int depth, int inside_color) {
  drwfillbox(1, inside_color, x + depth, y + depth, x + w - depth, y + h - depth);
  for (int i = 0; i < depth; ++i) {
    hline(8, x + i, x + w - i, y + i);
    hline(15, x + i, x + w - i, y + h - i);
    vline(8, x + i, y + i, y + h - i);
    vline(15, x + w - i, y + i, y + h - i);
  }
}

void name_key(int rez) {
  struct Label {
    const char* text;
    int x, y;
    bool main_screen;  // white on the main screen, light blue in the editor; or the reverse
  };
  static const Label labels[] = {
      {"Alt-X", 583, 210, true}, {"F1", 555, 45, true},   {"F2", 555, 75, true},
      {"F3", 555, 105, true},    {"F4", 555, 135, true},  {"F5", 64, 412, false},
      {"F6", 72, 462, false},    {"Ins", 220, 462, false}, {"F7", 334, 462, false},
      {"F8", 409, 462, false},   {"F10", 555, 462, true},
  };
  InterfaceFont font;
  for (const Label& l : labels) {
    const bool works = (rez == 1) == l.main_screen;
    put_sim_ten(8, works ? 15 : 9, l.x, l.y, l.text);
  }
}

void put_sim_ten(int colf, int colt, int x, int y, const char* text) {
  drwstring(1, colt, colf, text, x + 1, y + 1);
}
