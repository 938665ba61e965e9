/*
 * Shows one warning line above a "press any key" prompt in a framed pop-up, beeps twice, waits for
 * a key, beeps once more and closes the pop-up.
 */
#include "editor/warning_box.h"

#include "gfx/kit.h"
#include "platform/cp866.h"
#include "shell/keyboard.h"
#include "shell/popup.h"

void warning_box(const char* line, void (*after_texts)()) {
  PopupBox box;
  // When the pop-up cannot be opened, nothing is drawn, the hook never runs and no key is awaited.
  if (!popup_open(box, 120, 150, 280, 30, 0, 15)) return;
  drwbox(1, 15, 123, 153, 397, 177);
  drwstring(1, 15, 0, line, 126, 157);
  drwstring(1, 15, 0, "      Нажмите любую клавишу"_cp, 126, 167);
  if (after_texts != nullptr) after_texts();
  beep();
  beep();
  popup_read_any();
  beep();
  popup_close(box);
}
