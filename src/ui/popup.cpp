/*
 * Keeps the rectangle under a pop-up in a kit block, paints the box over it and puts the block
 * back on close. Closing a box that never opened does nothing.
 */
#include "ui/popup.h"

#include "platform/platform.h"
#include "ui/keyboard.h"

bool popup_open(PopupBox& box, int x, int y, int dlx, int dly, int fill, int frame) {
  // The block takes 4 + (dlx + 1)(dly + 1) bytes, both corners included: dlx 9 and dly 4 give 54.
  box.save = blkalloc(4 + static_cast<std::size_t>(dlx + 1) * static_cast<std::size_t>(dly + 1));
  if (!box.save) {
    beep();
    return false;
  }
  box.x = x;
  box.y = y;
  blkget(x, y, x + dlx, y + dly, box.save.get());
  drwfillbox(1, fill, x, y, x + dlx, y + dly);
  if (frame >= 0) drwbox(1, frame, x + 2, y + 2, x + dlx - 2, y + dly - 2);
  return true;
}

void popup_close(PopupBox& box) {
  if (!box.save) return;
  blkput(1, box.x, box.y, box.save.get());
  box.save.reset();
}

int popup_read_any() { return platform::console_read(); }
