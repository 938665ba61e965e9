#include "files/menu_file.h"

#include <cstdio>

#include "dos/cp866.h"
#include "editor/text_view.h"
#include "files/browser.h"
#include "files/insert_file.h"
#include "files/message_file.h"
#include "fonts/fonts.h"
#include "gfx/kit.h"
#include "link/parol.h"
#include "link/send.h"
#include "message/message_buffer.h"
#include "ui/keyboard.h"
#include "ui/popup.h"

namespace {

constexpr int kItems = 6;
const char* const kItemTexts[kItems] = {
    "Новый"_cp,          "Открыть файл"_cp,      "Вставка из файла"_cp,
    "Сохранить файл"_cp, "Сохранить как ..."_cp, "Читать из табло"_cp,
};

void draw_item(int p, bool chosen) {
  drwstring(1, 15, chosen ? 5 : 2, kItemTexts[p - 1], 406, 47 + 10 * p);
}

// The quiet close: the menu goes, the text view is drawn afresh from its first row.
void close_and_redraw(PopupBox& box) {
  popup_close(box);
  golova = 0;
  redraw_text();
  set_font(0);
  put_font();
}

// The close of Esc and of the two save items.
void close_with_beep(PopupBox& box) {
  beep();
  popup_close(box);
}

void new_message() {
  new_file = 0;
  yes_edit = 0;
  set_tek_file("noname");
  put_tek_file();
  make_message_empty();
}

// A changed message is offered for saving before anything replaces it. True when it must stay:
// its save failed, and the menu stays open.
bool changed_message_kept() { return yes_edit == 1 && no_save_file() != 0; }

}  // namespace

void menu_file() {
  PopupBox box;
  if (!popup_open(box, 400, 50, 144, 98, 2, 15)) return;
  drwline(1, 15, 402, 119, 542, 119);
  for (int p = 1; p <= kItems; ++p) draw_item(p, p == 1);
  drwstring(1, 0, 2, "  ESC   - выход"_cp, 406, 124);
  drwstring(1, 0, 2, "  ENTER - взять"_cp, 406, 134);

  int p = 1;
  for (;;) {
    const int k = wait_key();
    if ((k == key::Up && p > 1) || (k == key::Down && p < kItems)) {
      draw_item(p, false);
      p += k == key::Up ? -1 : 1;
      draw_item(p, true);
    } else if (k == key::Esc) {
      close_with_beep(box);
      return;
    } else if (k == key::Enter) {
      switch (p) {
        case 1:
          if (changed_message_kept()) break;
          new_message();
          close_and_redraw(box);
          return;
        case 2:
          if (changed_message_kept()) break;
          if (dir_file() == 0) {
            close_and_redraw(box);
            return;
          }
          break;
        case 3:
          add_file();
          close_and_redraw(box);
          return;
        case 4:
          if (parol(0) == 0) save_file();
          close_with_beep(box);
          return;
        case 5:
          if (parol(0) == 0) save_file(true);
          close_with_beep(box);
          return;
        case 6:
          // When the board does not answer in time the menu stays open; otherwise it closes as
          // after an insertion.
          if (changed_message_kept() || load_tablo() != 0) break;
          close_and_redraw(box);
          return;
      }
    }
  }
}
