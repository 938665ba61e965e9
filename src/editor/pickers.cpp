#include "editor/pickers.h"

#include <cstdint>

#include "dos/cp866.h"
#include "editor/edit.h"
#include "editor/text_view.h"
#include "fonts/fonts.h"
#include "gfx/kit.h"
#include "message/message_buffer.h"
#include "ui/keyboard.h"
#include "ui/popup.h"
#include "ui/status.h"

namespace {

// Puts byte `b` at the cursor, inserting or replacing; on the end slot it always lengthens the
// message. Refused with the message box when the message is full. Removes the cursor and
// redraws the view with the current font kept; returns false when refused.
bool put_at_cursor(std::uint8_t b, bool inserting) {
  if (message_full(inserting)) {
    memory_full_box();
    return false;
  }
  clr_cursor();
  if (inserting || adr_text == xvost)
    insert_byte(adr_text, b);
  else
    text_buf[adr_text] = b;
  redraw_keeping_font();
  limit(1);  // the counter follows each byte put in, not only the closing of the list
  yes_edit = 1;
  return true;
}

// The effect list.
constexpr int kRezX = 462, kRezY = 98, kRezX2 = 634, kRezY2 = 392;
constexpr int kRezTextX = 468, kRezTextY = 110;

void draw_rez_row(int r, bool selected) {
  drwstring(1, selected ? 0 : 15, selected ? 11 : 6, rezim[r].k, kRezTextX, kRezTextY + 10 * r);
}

// The character list: code = 32 + 15 * row + column; row 14 holds 242..255 only.
constexpr int kFontX = 474, kFontY = 114, kFontX2 = 632, kFontY2 = 302;
constexpr int kCharX = 480, kCharY = 120;
constexpr int kColumns = 15, kLastRow = 14, kLastCode = 255;

void draw_char_cell(int code, int column, int row, bool selected) {
  const char text[2] = {static_cast<char>(code), 0};
  drwstring(1, selected ? 14 : 7, selected ? 4 : 1, text, kCharX + 10 * column, kCharY + 10 * row);
}

// After a list that put bytes in has closed: the font in force at the cursor becomes current,
// and the indicator and the cursor show it (the list may have overwritten the font code that
// was in force, or put one in).
void font_after_list() {
  clr_cursor();
  test_font();
  set_cursor();
}

}  // namespace

void menu_rez() {
  const std::uint8_t opened_with = tek_font;
  set_font(0);
  PopupBox box;
  if (!popup_open(box, kRezX, kRezY, kRezX2 - kRezX, kRezY2 - kRezY, 6, -1)) {
    set_font(opened_with);
    return;
  }
  drwbox(1, 15, kRezX, kRezY, kRezX2, kRezY2);
  drwline(1, 15, kRezX, 362, kRezX2, 362);
  for (int r = 0; r <= max_box_text; ++r) draw_rez_row(r, false);
  int sel = 0;
  bool put_any = false;
  draw_rez_row(sel, true);
  drwstring(1, 0, 6, "  ESC   - выход"_cp, 468, 367);
  drwstring(1, 0, 6, "  ENTER - взять"_cp, 468, 377);

  for (;;) {
    switch (wait_key()) {
      case key::Up:
        if (sel > 0) {
          draw_rez_row(sel--, false);
          draw_rez_row(sel, true);
        }
        break;
      case key::Down:
        if (sel < max_box_text) {
          draw_rez_row(sel++, false);
          draw_rez_row(sel, true);
        }
        break;
      case key::Enter:
        beep();
        if (put_at_cursor(rezim[sel].kod, vstavka == 1)) {
          put_any = true;
          kor_adr(1);
          test_font();
          set_cursor();
          set_font(0);
          put_font();
        }
        break;
      case key::Esc:
        popup_close(box);
        if (put_any) {
          font_after_list();
        } else {
          set_font(opened_with);
          put_font();
        }
        return;
      default: break;
    }
  }
}

void show_font() {
  PopupBox box;
  if (!popup_open(box, kFontX, kFontY, kFontX2 - kFontX, kFontY2 - kFontY, 1, -1)) return;
  drwbox(1, 15, 476, 116, 630, 300);
  drwline(1, 15, 476, 275, 630, 275);
  // The glyphs of the font in force at the cursor.
  for (int code = kFirstChar; code <= kLastCode; ++code)
    draw_char_cell(code, (code - kFirstChar) % kColumns, (code - kFirstChar) / kColumns, false);
  int code = kFirstChar, column = 0, row = 0;
  bool put_any = false;
  draw_char_cell(code, column, row, true);
  {
    InterfaceFont font;
    drwstring(1, 0, 1, "ESC   - выход"_cp, 501, 280);
    drwstring(1, 0, 1, "ENTER - взять"_cp, 501, 290);
  }

  for (;;) {
    const int k = wait_key();
    const int old_code = code, old_column = column, old_row = row;
    switch (k) {
      case key::Up:
        if (row > 0) {
          --row;
          code -= kColumns;
        }
        break;
      case key::Down:
        if (row < kLastRow) {
          ++row;
          code += kColumns;
          if (code > kLastCode) {  // the last row is one cell short
            column = kColumns - 2;
            code = kLastCode;
          }
        }
        break;
      case key::Left:
        if (column > 0) {
          --column;
          --code;
        } else if (row > 0) {
          column = kColumns - 1;
          --row;
          --code;
        }
        break;
      case key::Right:
        if (code < kLastCode) {
          if (column == kColumns - 1) {
            column = 0;
            ++row;
          } else {
            ++column;
          }
          ++code;
        }
        break;
      case key::Enter:
        beep();
        // The character replaces the byte under the cursor in either mode.
        if (put_at_cursor(static_cast<std::uint8_t>(code), false)) {
          put_any = true;
          kor_adr(1);
          set_cursor();
          put_font();
        }
        break;
      case key::Esc:
        popup_close(box);
        if (put_any) font_after_list();
        return;
      default: break;
    }
    if (code != old_code) {
      draw_char_cell(old_code, old_column, old_row, false);
      draw_char_cell(code, column, row, true);
    }
  }
}
