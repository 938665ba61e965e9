#pragma once
// The text view: the message as a grid of 50 x 31 cells, its cursor, the font indicator,
// the effect-name strip and the centred status texts.

void put_text(int addr);
void set_cursor();
void clr_cursor();
void kor_adr(int kor);
void test_font();
void put_font();
void draw_rez(int kod);
void type(int sim, int fon, int x, int y, int dx, int dy, const char* text);
void draw_end_text(int color);
