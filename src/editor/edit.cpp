/*
 * Runs the message editor. edit() opens the message, keeps any marked block and the cursor inside
 * it, and draws the view. It then loops on wait_key, sending each key to a helper until Esc
 * leaves. The helpers share the buffer globals: text_buf, the end slot xvost, the cursor index
 * adr_text, the view's first cell golova, and the cursor's screen place curx/cury. Most helpers
 * finish through move_ending, and the changing ones set yes_edit and call limit(1).
 */
#include "editor/edit.h"

#include <algorithm>
#include <cstdint>

#include "dos/cp866.h"
#include "editor/block.h"
#include "editor/pickers.h"
#include "editor/text_view.h"
#include "fonts/fonts.h"
#include "gfx/kit.h"
#include "message/message_buffer.h"
#include "simulator/imitat.h"
#include "ui/buttons.h"
#include "ui/keyboard.h"
#include "ui/message_box.h"
#include "ui/places.h"
#include "ui/status.h"

namespace {

const char* mode_caption() { return vstavka == 1 ? "Вставка"_cp : "Замена"_cp; }

void move_ending() {
  test_font();
  set_cursor();
}

void edit_ending() {
  redraw_text();
  limit(1);
  move_ending();
  yes_edit = 1;
}

// Brings a cursor left beyond the end slot back to it and puts its cell in the view. Returns
// whether the view moved (the caller redraws it).
bool cursor_into_message() {
  // A cursor index below 0 comes back to 0 as well.
  adr_text = static_cast<std::int16_t>(std::clamp<int>(adr_text, 0, xvost));
  return place_cursor();
}

void press_button(int place, const char* caption) {
  InterfaceFont font;
  draw_place_button(place, caption, 1);
  beep();
  draw_place_button(place, caption, 0);
}

void switch_mode() {
  InterfaceFont font;
  draw_place_button(kModeButton, mode_caption(), 1);
  vstavka = vstavka == 1 ? 0 : 1;
  beep();
  draw_place_button(kModeButton, mode_caption(), 0);
}

void typing(int k) {
  const bool printable = k >= kFirstChar && k <= 255;
  // In insert mode any key, printable or not, brings up the box when the message is full;
  // overtyping inside the message adds no byte and stays allowed.
  if ((vstavka == 1 || printable) && message_full(vstavka == 1)) {
    memory_full_box();
  } else if (printable) {
    clr_cursor();
    // On the end slot there is no byte to overwrite, so even overtype inserts.
    if (vstavka == 1 || adr_text == xvost)
      insert_byte(adr_text, static_cast<std::uint8_t>(k));
    else
      text_buf[adr_text] = static_cast<std::uint8_t>(k);
    redraw_keeping_font();
    kor_adr(1);
    move_ending();
    yes_edit = 1;
  }
  // Runs for every key that ends up here, including ones that are not printable.
  limit(1);
}

void backspace() {
  clr_cursor();
  // edit calls this only when curx is not at the left edge, so stepping back one 8-pixel cell
  // stays on the same row.
  --adr_text;
  curx = static_cast<std::int16_t>(curx - 8);
  delete_byte(adr_text);
  // After the deletion a marked block may reach past the new end slot.
  clip_block();
  redraw_text();
  draw_end_text(7);
  limit(1);
  move_ending();
  yes_edit = 1;
}

void del() {
  clr_cursor();
  delete_byte(adr_text);
  draw_end_text(7);
  clip_block();
  edit_ending();
}

void leave() {
  clr_cursor();
  beep();
  close_after_editing();
  draw_end_text(7);
  limit(0);
  draw_edit_frame(8);
  name_key(1);
  set_font(0);
}

void play() {
  show_but(3, 1);
  beep();
  show_but(4, 0);
  imitat(kViewFollowsPlay);
  // A cursor still inside the message after play is left where it is; only one outside it is
  // brought back and redrawn.
  if (adr_text >= 0 && adr_text <= xvost) return;
  clr_cursor();
  if (cursor_into_message()) redraw_keeping_font();
  move_ending();
}

// F6: the byte under the cursor becomes the code of the next font. On the end slot the code
// lengthens the message, as a typed character would.
void next_font() {
  if (message_full(false)) {
    memory_full_box();
    return;
  }
  beep();
  // Fonts cycle through 0..3, so font 3 is followed by font 0.
  set_font((tek_font + 1) % 4);
  put_font();
  clr_cursor();
  const auto code = static_cast<std::uint8_t>(kFontCode0 + tek_font);
  if (adr_text == xvost)
    insert_byte(adr_text, code);
  else
    text_buf[adr_text] = code;
  redraw_keeping_font();
  put_font();  // the redraw showed the font of the view's first cell
  limit(1);
  set_cursor();
  yes_edit = 1;
}

void home() {
  clr_cursor();
  adr_text = 0;
  golova = 0;
  redraw_text();
  test_font();
  curx = cury = kViewTop;
  set_cursor();
}

void up() {
  clr_cursor();
  // edit calls this only when adr_text >= kViewColumns, so the index stays non-negative. On the
  // top row the view scrolls up one row instead, since cury cannot go higher.
  adr_text = static_cast<std::int16_t>(adr_text - kViewColumns);
  if (cury == kViewTop) {
    golova = static_cast<std::int16_t>(golova - kViewColumns);
    redraw_text();
  } else {
    cury = static_cast<std::int16_t>(cury - 10);
  }
  move_ending();
}

void down() {
  clr_cursor();
  adr_text = static_cast<std::int16_t>(adr_text + kViewColumns);
  // On the bottom row the view scrolls down one row; otherwise the cursor moves down 10 pixels.
  if (cury == kViewBottom) {
    golova = static_cast<std::int16_t>(golova + kViewColumns);
    redraw_text();
  } else {
    cury = static_cast<std::int16_t>(cury + 10);
  }
  move_ending();
}

void step(int kor) {
  clr_cursor();
  kor_adr(kor);
  move_ending();
}

// End walks the cursor to the end slot as Right would, and draws the view once at the end.
void end() {
  clr_cursor();
  // The view may scroll several rows during the walk, so it is redrawn only once, afterwards.
  bool moved = false;
  while (adr_text < xvost) {
    ++adr_text;
    if (curx == kViewRight) {
      curx = kViewLeft;
      if (cury == kViewBottom) {
        golova = static_cast<std::int16_t>(golova + kViewColumns);
        moved = true;
      } else {
        cury = static_cast<std::int16_t>(cury + 10);
      }
    } else {
      curx = static_cast<std::int16_t>(curx + 8);
    }
  }
  if (moved) redraw_text();
  move_ending();
}

void mark_block() {
  // On the end slot there is no byte to start a block with, so only the cursor is removed.
  if (adr_text < xvost)
    WorkBlock();
  else
    clr_cursor();
  redraw_text();
  move_ending();
}

void delete_block() {
  clr_cursor();
  clear_block_text();
  MarkBlock = 0;
  BlockDel();
  // The cursor keeps its index; behind a deleted block it may now lie past the end.
  cursor_into_message();
  edit_ending();
}

void copy_block() {
  clr_cursor();
  clear_block_text();
  MarkBlock = 0;
  BlockCopy();
  edit_ending();
}

void unmark_block() {
  clr_cursor();
  clear_block_text();
  MarkBlock = 0;
  redraw_text();
  move_ending();
}

}  // namespace

// For example, with xvost at kCapacity, typing at the end slot or in insert mode is refused, but
// overtyping inside the message is not.
bool message_full(bool inserting) { return (inserting || adr_text == xvost) && xvost >= kCapacity; }

void memory_full_box() {
  // Unlike the block's refusal, this box brings the free-byte counter up to date as well.
  message_box(kEditorWarning, {"    Исчерпан лимит памяти !!!"_cp}, [] { limit(1); });
}

void draw_edit_frame(int colour) {
  drwbox(1, colour, kEditFrame.x, kEditFrame.y, kEditFrame.x2(), kEditFrame.y2());
  drwbox(1, colour, kEditFrameOuter.x, kEditFrameOuter.y, kEditFrameOuter.x2(),
         kEditFrameOuter.y2());
}

void edit() {
  name_key(2);
  open_for_editing();
  clip_block();
  cursor_into_message();
  redraw_text();
  if (adr_text > 0) {
    test_font();
  } else {
    set_font(0);
    put_font();
  }
  set_cursor();

  for (;;) {
    const int k = wait_key();
    switch (k) {
      case key::CtrlD:
        if (MarkBlock == 1) delete_block();
        break;
      case key::Backspace:
        // At the left edge Backspace does nothing, even when the cursor is not on the message's
        // first byte.
        if (curx != kViewLeft) backspace();
        break;
      case key::Esc: leave(); return;
      case key::F5: play(); break;
      case key::F6: next_font(); break;
      case key::F7:
        press_button(kCharsButton, "Знак"_cp);
        show_font();
        limit(1);
        break;
      case key::F8:
        press_button(kEffectsButton, "Режим"_cp);
        menu_rez();
        limit(1);
        break;
      case key::Home: home(); break;
      case key::Up:
        if (adr_text >= kViewColumns) up();
        break;
      case key::Left:
        if (adr_text > 0) step(-1);
        break;
      case key::Right:
        if (adr_text < xvost) step(1);
        break;
      case key::End: end(); break;
      case key::Down:
        // Down is allowed only when the cell one row below lies within the message or on its end
        // slot.
        if (adr_text + kViewColumns <= xvost) down();
        break;
      case key::Ins: switch_mode(); break;
      case key::Del:
        if (adr_text < xvost) del();
        break;
      case key::CtrlF7: mark_block(); break;
      case key::CtrlF8:
        if (MarkBlock == 1) copy_block();
        break;
      case key::CtrlF9:
        if (MarkBlock == 1) unmark_block();
        break;
      // Every other key goes to typing, which stores only codes from kFirstChar to 255.
      default: typing(k); break;
    }
  }
}
