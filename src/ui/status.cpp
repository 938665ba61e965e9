/*
 * Holds the ui layer's single UiState and draws the free-byte counter and the key legend in the
 * interface font.
 */
#include "ui/status.h"

#include <cstdio>
#include <cstring>

#include "dos/cp866.h"
#include "fonts/fonts.h"
#include "gfx/kit.h"
#include "message/message_buffer.h"
#include "ui/buttons.h"
#include "ui/fades.h"

UiState ui_state;

void reset_ui() { ui_state = UiState{}; }

void limit(int kor) {
  InterfaceFont font;
  drwstring(1, 0, 8, "Свободно"_cp, 475, 70);
  drwstring(1, 15, 8, "    ", 491, 80);
  drwstring(1, 0, 8, "байт"_cp, 491, 90);
  // With xvost 0 the whole capacity counts as free. Otherwise, with xvost 99 and kor 0, kCapacity
  // - 100 is shown, and kor 1 adds one byte back.
  const int free_bytes = xvost == 0 ? kCapacity : kCapacity - 1 - xvost + kor;
  char number[12];
  std::snprintf(number, sizeof number, "%d", free_bytes);
  drwstring(1, 15, 8, number, 491, 80);
}

void name_key(int rez) {
  struct Label {
    const char* text;
    int x, y;
    bool main_screen;  // white on the main screen, light blue in the editor; or the reverse
  };
  static const Label labels[] = {
      {"Alt-X", 583, 210, true}, {"F1", 555, 45, true},    {"F2", 555, 75, true},
      {"F3", 555, 105, true},    {"F4", 555, 135, true},   {"F5", 64, 412, false},
      {"F6", 72, 462, false},    {"Ins", 220, 462, false}, {"F7", 334, 462, false},
      {"F8", 409, 462, false},   {"F10", 555, 462, true},
  };
  InterfaceFont font;
  for (const Label& l : labels) {
    // A label is lit (15) when rez == 1 agrees with its main_screen flag and dim (9) otherwise.
    const bool works = (rez == 1) == l.main_screen;
    put_sim_ten(8, works ? 15 : 9, l.x, l.y, l.text);
  }
}

void put_sim_ten(int colf, int colt, int x, int y, const char* text) {
  drwstring(1, colt, colf, text, x + 1, y + 1);
}
