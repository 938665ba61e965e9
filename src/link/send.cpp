#include "link/send.h"

#include <vector>

#include "gfx/kit.h"
#include "link/exchange.h"
#include "link/parol.h"
#include "message/message_buffer.h"
#include "platform/cp866.h"
#include "ui/keyboard.h"
#include "ui/popup.h"

namespace {

PopupBox blkwait;  // the wait box, open from waite_con(0) to waite_con(1)

void beeps(int n) {
  for (int i = 0; i < n; ++i) beep();
}

// The box that tells how the exchange ended, after the wait box has gone (or, for a wrong
// answer, over it).
void tell(Outcome outcome, std::uint8_t rez) {
  switch (outcome) {
    case Outcome::done:
      waite_con(1);
      end_load_tablo(rez);
      break;
    case Outcome::no_answer:
      waite_con(1);
      err_connect(0);
      break;
    case Outcome::wrong_answer:
      err_connect(1);
      waite_con(1);
      break;
  }
}

// The board's message becomes the message, as a loaded file does; the file's name and the
// changed flag stay as they were.
void take(const std::vector<std::uint8_t>& got) {
  const int n = static_cast<int>(got.size());
  for (int i = 0; i < n; ++i) text_buf[i] = got[i];
  text_buf[n] = 0;
  clear_after(n);
  xvost = static_cast<std::int16_t>(n - 1);
  golova = 0;
  adr_text = 0;
  curx = 50;
  cury = 50;
}

}  // namespace

void send() {
  if (parol(1) != 0) return;
  waite_con(0);
  tell(upload(text_buf, kBufferSize, nullptr), 1);
}

int load_tablo() {
  waite_con(0);
  std::vector<std::uint8_t> got;
  const Outcome outcome = download(got, nullptr);
  if (outcome == Outcome::done) take(got);
  tell(outcome, 0);
  return outcome == Outcome::no_answer ? 1 : 0;
}

void waite_con(std::uint8_t luma) {
  if (luma != 0) {
    popup_close(blkwait);
    return;
  }
  if (!popup_open(blkwait, 250, 100, 152, 40, 13, 15)) return;
  drwstring(1, 15, 13, "  Ж д и т е ..."_cp, 264, 117);
}

void err_connect(std::uint8_t luma) {
  PopupBox box;
  if (!popup_open(box, 250, 100, 192, 50, 4, 14)) return;
  drwstring(1, 14, 4, luma == 0 ? " Нет связи с ТАБЛО!"_cp : "    Ошибка данных"_cp, 264, 117);
  drwstring(1, 14, 4, "Нажмите любую клавишу"_cp, 264, 127);
  beeps(5);
  popup_read_any();
  popup_close(box);
}

void end_load_tablo(std::uint8_t rez) {
  PopupBox box;
  if (!popup_open(box, 200, 150, 208, 30, 2, 0)) return;
  drwstring(1, 0, 2, rez == 0 ? "Данные прочитаны из ТАБЛО"_cp : " Данные записаны в ТАБЛО"_cp, 206,
            157);
  drwstring(1, 0, 2, "  Нажмите любую клавишу"_cp, 206, 167);
  beeps(3);
  popup_read_any();
  beep();
  popup_close(box);
}
