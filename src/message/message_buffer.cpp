/*
 * Holds the single message state and the effect table built from names. It also has the lookups
 * over effect and font codes, and the byte edits that keep `xvost` on the last byte. Each edit
 * moves bytes inside `text_buf` with `memmove`, so `p` and `xvost` must lie within the buffer.
 */
#include "message/message_buffer.h"

#include <algorithm>
#include <cstring>

#include "dos/cp866.h"

MessageState message_state;

namespace {

// At most 25 characters are copied, so `k[25]` stays zero from the value-initialised row.
constexpr box_text row(std::uint8_t kod, const char* name) {
  box_text r{kod, {}};
  for (int i = 0; i < 25 && name[i]; ++i) r.k[i] = name[i];
  return r;
}

}  // namespace

// The order of the rows is the order of the effect list, not the order of the codes.
const box_text rezim[max_box_text + 1] = {
    row(1, "Очистка экрана"_cp),
    row(2, "Раскрытие из центра"_cp),
    row(3, "Закрытие к центру"_cp),
    row(5, "Горизонт. вращение"_cp),
    row(10, "Вертикал. вращение"_cp),
    row(7, "Пауза 1 секунда"_cp),
    row(13, "Символы вниз слева"_cp),
    row(8, "Символы вниз справа"_cp),
    row(9, "Символы вверх слева"_cp),
    row(11, "Символы вверх справа"_cp),
    row(12, "Всплывающая строка"_cp),
    row(14, "Падающая строка"_cp),
    row(15, "Мерцание"_cp),
    row(16, "Пишущая машинка"_cp),
    row(21, "Стирание по одному"_cp),
    row(22, "Быстрая набивка"_cp),
    row(23, "Быстрый вылет влево"_cp),
    row(24, "Мгновенная строка"_cp),
    row(26, "Дуга вниз"_cp),
    row(28, "Дуга вверх"_cp),
    row(25, "Пузырь вниз"_cp),
    row(27, "Пузырь вверх"_cp),
    row(29, "Ножницы"_cp),
    row(30, "Шторка"_cp),
    row(31, "Случайные точки"_cp),
};

// clang-format off
bool takes_group(int code) {
  // Only these codes consume the 12 following bytes. Codes such as 1, 3, 7 and 21 stand alone.
  switch (code) {
    case 2: case 5: case 8: case 9: case 10: case 11: case 12: case 13: case 14: case 15:
    case 16: case 22: case 24: case 25: case 26: case 27: case 28: case 29: case 30: case 31:
      return true;
    default:
      return false;
  }
}
// clang-format on

int rezim_row(int code) {
  // This is a linear scan over the 25 rows that returns the first row with that code.
  for (int r = 0; r <= max_box_text; ++r)
    if (rezim[r].kod == code) return r;
  return -1;
}

int font_from(int pos) {
  // The scan goes backwards from `pos`, and byte 19 there gives font 2.
  if (pos >= kBufferSize) pos = kBufferSize - 1;
  for (int i = pos; i >= 0; --i)
    if (is_font_code(text_buf[i])) return text_buf[i] - kFontCode0;
  return 0;
}

// Position 0 has nothing before it, so it gives font 0 without a search.
int font_at(int pos) { return pos <= 0 ? 0 : font_from(pos - 1); }

void insert_byte(int p, std::uint8_t b) {
  // With `xvost` 4 and `p` 2, bytes 2..4 shift to 3..5 and `xvost` becomes 5.
  std::memmove(&text_buf[p + 1], &text_buf[p], static_cast<std::size_t>(xvost - p + 1));
  ++xvost;
  text_buf[p] = b;
}

void insert_bytes(int p, const std::uint8_t* src, int n) {
  std::memmove(&text_buf[p + n], &text_buf[p], static_cast<std::size_t>(xvost - p + 1));
  std::memcpy(&text_buf[p], src, static_cast<std::size_t>(n));
  xvost = static_cast<std::int16_t>(xvost + n);
  text_buf[xvost + 1] = 0;
}

void delete_byte(int p) {
  // Bytes `p+1..xvost` shift down by one.
  std::memmove(&text_buf[p], &text_buf[p + 1], static_cast<std::size_t>(xvost - p));
  text_buf[xvost] = 0;
  --xvost;
}

void replace_byte(int p, std::uint8_t b) { text_buf[p] = b; }

void make_message_empty() {
  std::memset(text_buf, 0, sizeof text_buf);
  xvost = golova = adr_text = 0;
  curx = cury = 50;
}

void replace_message(const std::uint8_t* bytes, int n) {
  std::copy_n(bytes, n, text_buf);
  text_buf[n] = 0;
  clear_after(n);
  // With `n` 0, `xvost` becomes -1, which `open_for_editing` reads as empty.
  xvost = static_cast<std::int16_t>(n - 1);
  golova = 0;
  adr_text = 0;
  curx = 50;
  cury = 50;
}

void open_for_editing() {
  const bool empty = xvost < 0 || (xvost == 0 && text_buf[0] == 0);
  // With `xvost` 9 the slot goes to index 10. An empty message puts it at 0.
  xvost = empty ? 0 : static_cast<std::int16_t>(std::min<int>(xvost + 1, kCapacity));
  text_buf[xvost] = kEndSlot;
  clear_after(xvost);
}

void close_after_editing() {
  text_buf[xvost] = 0;
  // An empty text keeps `xvost` at 0 with a zero there.
  if (xvost != 0) --xvost;
}

void clear_after(int last) {
  // When `last` is the final index, there is nothing after it to zero.
  if (last + 1 < kBufferSize)
    std::memset(&text_buf[last + 1], 0, static_cast<std::size_t>(kBufferSize - last - 1));
}

// Assigning a fresh state also clears the edit flags and the block marks.
void reset_message_buffer() { message_state = MessageState{}; }
