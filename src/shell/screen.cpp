/*
 * Draws the main screen in one pass: it fills and frames the 640 x 480 area, lays out the text
 * view and effect strip from their place constants, makes font 0 current and records its cell
 * size, then draws the buttons, the titles and the two-digit capacity sign, and ends with the
 * counters from limit(0).
 */
#include "shell/screen.h"

#include <cstdint>

#include "dos/cp866.h"
#include "editor/text_view.h"
#include "fonts/fonts.h"
#include "gfx/kit.h"
#include "simulator/board.h"
#include "ui/buttons.h"
#include "ui/places.h"
#include "ui/status.h"

namespace {

// The board-capacity sign: a digit of font 0 drawn dot by dot as the board would show it.
void draw_big_digit(std::uint8_t digit, int left) {
  get_simbol(digit);
  for (int col = 0; col < 8; ++col)
    for (int row = 0; row < 8; ++row) {
      // Bit 7 is the leftmost column, so column 0 tests bit 7 and column 7 tests bit 0.
      const bool lit = (simbol[row] >> (7 - col)) & 1;
      // Lit dots are drawn in colour 0 and unlit ones in 8, the screen's fill colour. Dots are 3
      // pixels apart, so each digit spans 24 x 24 pixels.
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
  drwfillbox(1, 7, kTextView.x, kTextView.y, kTextView.x2(), kTextView.y2());
  drwbox(1, 0, kTextView.x - 1, kTextView.y - 1, kTextView.x2() + 1, kTextView.y2() + 1);
  drwfillbox(1, 0, kEffectStrip.x, kEffectStrip.y, kEffectStrip.x2(), kEffectStrip.y2());
  drwbox(1, 7, kEffectStrip.x - 2, kEffectStrip.y - 2, kEffectStrip.x2() + 2,
         kEffectStrip.y2() + 2);

  set_font(0);
  int w = 0, h = 0;
  fontgetinfo(&w, &h);
  // These globals must match the font made current just above.
  fontwidth = static_cast<std::int16_t>(w);
  fontheight = static_cast<std::int16_t>(h);

  draw_place_button(kFontButton, "Шрифт"_cp, 0);
  draw_place_button(kStartButton, "Пуск"_cp, 0);
  draw_place_button(kFileButton, "File", 0);
  draw_place_button(kEditButton, "Edit", 0);
  draw_place_button(kSendButton, "Send", 0);
  draw_place_button(kModemButton, "Modem", 0);
  draw_place_button(kExitButton, "Exit", 0);
  draw_place_button(kModeButton, "Замена"_cp, 0);
  draw_place_button(kCharsButton, "Знак"_cp, 0);
  draw_place_button(kEffectsButton, "Режим"_cp, 0);
  show_but(10, 0);

  name_key(1);
  put_font();

  drwstring(1, 0, 8, "ТАБЛО: редактор сообщений"_cp, 80, 22);
  drwstring(1, 0, 8, "для табло бегущей строки"_cp, 80, 32);
  drwstring(1, 13, 8, "версия 1.0"_cp, 360, 10);

  // 478 + 24 = 502, so the second digit starts where the first one ends.
  draw_big_digit('1', 478);
  draw_big_digit('2', 502);
  drwstring(1, 0, 8, "символов"_cp, 470, 350);

  limit(0);
}
