#include "editor/text_view.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "fonts/fonts.h"
#include "gfx/kit.h"
#include "message/message_buffer.h"
#include "ui/buttons.h"
#include "ui/places.h"

namespace {

// Colours of a cell, foreground on background.
struct CellColours {
  int fg, bg;
};

constexpr CellColours kBlockColours{15, 1};  // white on blue
constexpr CellColours kGroupColours{0, 14};  // black on yellow
constexpr CellColours kCodeColours{0, 7};    // black on light grey
constexpr CellColours kCharColours{12, 0};   // light red on black
constexpr int kCursorFg = 0, kCursorBg = 11;

constexpr int kAreaColour = 7;

CellColours cell_colours(int index, std::uint8_t b, bool in_group) {
  if (MarkBlock == 1 && BegBlock <= index && index <= EndBlock) return kBlockColours;
  if (in_group) return kGroupColours;
  if (b < kFirstChar) return kCodeColours;
  return kCharColours;
}

// A byte as a one-character text: a zero byte is the empty text, so nothing is drawn.
void draw_cell(std::uint8_t b, int x, int y, int fg, int bg) {
  const char text[2] = {static_cast<char>(b), 0};
  drwstring(1, fg, bg, text, x, y);
}

// Draws `text` at (x, y) in font 0 and makes the font that was current current again.
void draw_in_font0(int fg, int bg, const char* text, int x, int y) {
  InterfaceFont font;
  drwstring(1, fg, bg, text, x, y);
}

std::uint8_t byte_at(int index) { return index >= 0 && index < kBufferSize ? text_buf[index] : 0; }

// Scrolling keeps the current font: the view's redraw leaves the font of its last cell.
void scroll_redraw() {
  mem_font = tek_font;
  redraw_text();
  set_font(mem_font);
}

}  // namespace

EditorState editor_state;

void reset_editor() { editor_state = EditorState{}; }
const PlayHost kViewFollowsPlay = {set_cursor, clr_cursor, kor_adr, put_font};

void redraw_keeping_font() {
  const int saved = tek_font;
  redraw_text();
  set_font(saved);
}

void put_text(int addr) {
  set_font(font_from(addr));
  put_font();

  int x = kViewLeft, y = kViewTop;
  int group = 0;  // bytes of a screen group still to come
  const int last = std::min<int>(xvost, kBufferSize - 1);
  for (int i = std::max(addr, 0); i <= last; ++i) {
    const std::uint8_t b = text_buf[i];
    const bool in_group = group > 0;
    const CellColours c = cell_colours(i, b, in_group);
    draw_cell(b, x, y, c.fg, c.bg);
    if (in_group) --group;
    // A font code's own cell is drawn in the font before it.
    if (is_font_code(b)) set_font(b - kFontCode0);
    // The last byte of a group is not the start of another one.
    if (takes_group(b) && !in_group) group = kGroupLength;
    x += 8;
    if (x > kViewRight) {
      x = kViewLeft;
      y += 10;
      if (y > kViewBottom) break;
    }
  }
}

void set_cursor() {
  if (blkcur) blkget(curx, cury, curx + 8, cury + 8, blkcur.get());
  const std::uint8_t b = byte_at(adr_text);
  draw_cell(b, curx, cury, kCursorFg, kCursorBg);
  if (b >= 1 && b <= 31) draw_rez(b);
}

void clr_cursor() {
  if (blkcur) blkput(1, curx, cury, blkcur.get());
  drwfillbox(1, 0, kEffectStrip.x, kEffectStrip.y, kEffectStrip.x2(), kEffectStrip.y2());
}

void kor_adr(int kor) {
  adr_text = static_cast<std::int16_t>(adr_text + kor);
  if (kor > 0) {
    const int x = curx + 8 * kor;
    if (x <= kViewRight) {
      curx = static_cast<std::int16_t>(x);
      return;
    }
    curx = static_cast<std::int16_t>(x - 400);
    if (cury != kViewBottom) {
      cury = static_cast<std::int16_t>(cury + 10);
    } else {
      golova = static_cast<std::int16_t>(golova + kViewColumns);
      scroll_redraw();
    }
  } else {
    if (curx > kViewLeft) {
      curx = static_cast<std::int16_t>(curx - 8);
      return;
    }
    curx = kViewRight;
    if (cury != kViewTop) {
      cury = static_cast<std::int16_t>(cury - 10);
    } else {
      golova = static_cast<std::int16_t>(golova - kViewColumns);
      scroll_redraw();
    }
  }
}

void test_font() {
  const int limit = std::min<int>(adr_text, kBufferSize);
  for (int i = limit - 1; i >= 0; --i) {
    if (!is_font_code(text_buf[i])) continue;
    const int font = text_buf[i] - kFontCode0;
    if (font != tek_font) set_font(font);
    put_font();
    return;
  }
  // No font code before the cursor: font 0. The indicator is drawn in any case, since a redraw
  // of the view may have left it showing the font of its first cell.
  if (tek_font != 0) set_font(0);
  put_font();
}

void put_font() {
  static const int xs[4] = {160, 170, 180, 190};
  static const char* const digits[4] = {"1", "2", "3", "4"};
  const int current = tek_font;
  InterfaceFont font;
  for (int n = 0; n < 4; ++n) drwstring(1, n == current ? 10 : 4, 8, digits[n], xs[n], 462);
}

void draw_rez(int kod) {
  const int r = rezim_row(kod);
  if (r < 0) return;
  const char* name = rezim[r].k;
  const int len = static_cast<int>(std::strlen(name));
  const int tx = kEffectStrip.x + (kEffectStrip.w - len * fontwidth + 1) / 2;
  const int ty = kEffectStrip.y + 1 + (kEffectStrip.h - fontheight + 1) / 2;
  draw_in_font0(15, 0, name, tx + 1, ty + 1);
  put_font();
}

void type(int sim, int fon, int x, int y, int dx, int dy, const char* text) {
  const int len = static_cast<int>(std::strlen(text));
  const int tx = x + (dx - len * fontwidth + 1) / 2;
  const int ty = y + 1 + (dy - fontheight + 1) / 2;
  draw_in_font0(sim, fon, text, tx + 1, ty + 1);
  put_font();
}

void draw_end_text(int color) {
  int raz = xvost - golova + 1;
  // Outside the editor an empty message is its zero byte at index 0: that cell, where the end
  // slot stood, is the one to paint. A message of one byte also has xvost 0, and its end lies
  // after that byte.
  const bool empty = xvost == 0 && text_buf[0] == 0;
  if (empty) --raz;
  if (raz < 0 || raz >= kViewCells) return;
  const int x = kViewLeft + 8 * (raz % kViewColumns);
  const int y = kViewTop + 10 * (raz / kViewColumns);
  drwfillbox(1, color, x, y, x + 8, y + 8);
}

void redraw_text() {
  drwfillbox(1, kAreaColour, kTextView.x, kTextView.y, kTextView.x2(), kTextView.y2());
  put_text(golova);
}

bool place_cursor() {
  const int old = golova;
  int top = golova;
  if (top < 0 || top % kViewColumns != 0) top = std::max(0, top / kViewColumns * kViewColumns);
  const int row = adr_text / kViewColumns;
  if (adr_text < top || adr_text >= top + kViewCells)
    top = std::max(0, row - (kViewRows - 1)) * kViewColumns;
  golova = static_cast<std::int16_t>(top);
  const int pos = adr_text - golova;
  curx = static_cast<std::int16_t>(kViewLeft + 8 * (pos % kViewColumns));
  cury = static_cast<std::int16_t>(kViewTop + 10 * (pos / kViewColumns));
  return golova != old;
}
