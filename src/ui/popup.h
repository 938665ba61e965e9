#pragma once
// Layer ui/: what every screen of the program uses.
// The pop-up box that every dialog, message, menu and list uses: it saves the screen under its
// rectangle when it opens and puts it back when it closes. Boxes nest last-in first-out.
#include "gfx/kit.h"

struct PopupBox {
  int x = 0, y = 0;
  BlockPtr save;  // the save-under; empty while the box is closed
  bool is_open() const { return save != nullptr; }
};

// Opens a box over (x, y)-(x + dlx, y + dly): saves the rectangle, fills it with `fill` and
// draws a one-pixel frame in `frame` inset by 2 (no frame when `frame` is negative). When the
// heap cannot supply the save-under the box does not open: it beeps and returns false, and the
// caller skips the dialog.
bool popup_open(PopupBox& box, int x, int y, int dlx, int dly, int fill, int frame);
// Puts the saved rectangle back and gives the save-under back.
void popup_close(PopupBox& box);
// One raw console read, as boxes that only ask to read a message wait (an extended key leaves
// its scan code behind).
int popup_read_any();
