/*
 * Opens a pop-up over the notice's place and writes the lines and then the closing line, 10 pixels
 * apart. It then waits for one key and puts back the screen the box covered.
 */
#include "ui/message_box.h"

#include "dos/cp866.h"
#include "gfx/kit.h"
#include "ui/keyboard.h"
#include "ui/popup.h"

void message_box(const Notice& notice, std::initializer_list<const char*> lines,
                 void (*after_texts)()) {
  const box& p = notice.place;
  PopupBox popup;
  // When the box cannot open, the function returns before drawing or reading a key.
  if (!popup_open(popup, p.x, p.y, p.w, p.h, notice.paper, notice.frame)) return;
  if (notice.inner_frame) drwbox(1, notice.frame, p.x + 3, p.y + 3, p.x2() - 3, p.y2() - 3);
  int y = p.y + 7;
  for (const char* line : lines) {
    drwstring(1, notice.ink, notice.paper, line, p.x + 6, y);
    y += 10;
  }
  const char* closing = notice.closing ? notice.closing : "      Нажмите любую клавишу"_cp;
  drwstring(1, notice.ink, notice.paper, closing, p.x + 6, y);
  if (after_texts != nullptr) after_texts();
  for (int i = 0; i < notice.beeps_before; ++i) beep();
  popup_read_any();
  if (notice.beep_after) beep();
  popup_close(popup);
}
