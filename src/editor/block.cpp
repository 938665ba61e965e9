#include "editor/block.h"

#include <cstring>

#include "dos/cp866.h"
#include "editor/edit.h"
#include "editor/text_view.h"
#include "gfx/kit.h"
#include "message/message_buffer.h"
#include "ui/keyboard.h"
#include "ui/message_box.h"
#include "ui/places.h"

namespace {

void block_text(int colour, const char* text) {
  type(colour, 0, kBoard.x, kBoard.y, kBoard.w, kBoard.h, text);
}

// The message box of a copy that would not fit.
void too_large_box() { message_box(kEditorWarning, {"Извените, но блок слишком большой!"_cp}); }

}  // namespace

void clear_block_text() { block_text(1, "            "); }

bool clip_block() {
  if (MarkBlock != 1) return false;
  if (BegBlock < 0) BegBlock = 0;
  if (EndBlock > xvost) EndBlock = xvost;
  if (BegBlock < xvost && BegBlock <= EndBlock) return false;
  MarkBlock = 0;
  clear_block_text();
  return true;
}

void WorkBlock() {
  clr_cursor();
  MarkBlock = 1;
  BegBlock = EndBlock = adr_text;
  redraw_text();
  block_text(9, "Начало блока"_cp);
  for (;;) {
    switch (wait_key()) {
      case key::Right:
        if (EndBlock < xvost) {
          ++EndBlock;
          redraw_text();
        }
        break;
      case key::Left:
        if (EndBlock > BegBlock) {
          --EndBlock;
          redraw_text();
        }
        break;
      case key::CtrlF7:
        block_text(9, "Блок отмечен"_cp);
        beep();
        return;
      case key::Esc:
        clear_block_text();
        MarkBlock = 0;
        beep();
        return;
      default: break;
    }
  }
}

void BlockDel() {
  // Only the message and its end slot are moved; a block reaching past the end slot is cut
  // back to it, and one lying wholly behind it removes nothing.
  if (BegBlock < 0) BegBlock = 0;
  if (EndBlock > xvost) EndBlock = xvost;
  if (BegBlock > EndBlock) return;
  const int raz = EndBlock - BegBlock;
  while (EndBlock <= xvost) text_buf[BegBlock++] = text_buf[EndBlock++];
  xvost = static_cast<std::int16_t>(xvost - raz);
  clear_after(xvost);
  drwfillbox(1, 7, kTextView.x, kTextView.y, kTextView.x2(), kTextView.y2());
}

void BlockCopy() {
  if (BegBlock < 0) BegBlock = 0;
  if (EndBlock > xvost) EndBlock = xvost;
  if (BegBlock > EndBlock) return;
  const int dl = EndBlock - BegBlock + 1;
  if (dl + xvost >= kCapacity) {
    too_large_box();
    return;
  }
  // The block is saved before anything moves, so a cursor inside it copies it as it was.
  BlockPtr saved = blkalloc(static_cast<std::size_t>(dl));
  if (!saved) {
    beep();
    return;
  }
  auto* bytes = reinterpret_cast<std::uint8_t*>(saved.get());
  std::memcpy(bytes, &text_buf[BegBlock], static_cast<std::size_t>(dl));
  insert_bytes(adr_text, bytes, dl);
}
