#include "link/send.h"

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dos/cp866.h"
#include "gfx/kit.h"
#include "link/exchange.h"
#include "link/parol.h"
#include "link/settings.h"
#include "message/message_buffer.h"
#include "ui/buttons.h"
#include "ui/message_box.h"
#include "ui/popup.h"

namespace {

PopupBox blkwait;  // the wait box, open from waite_con(0) to waite_con(1)

// The lines of the devices used so far, kept open from their first exchange until the program
// ends, as the UART kept its settings.
std::map<std::string, std::unique_ptr<platform::SerialLine>> lines;

// The port `ComPort` selects, on its line.
Link com_port() {
  const std::string& device = ComPort == 2 ? link_settings.com2 : link_settings.com1;
  auto& line = lines[device];
  if (!line) line = std::make_unique<platform::SerialLine>();
  return Link{*line, device, link_settings.timing};
}

// Why the line failed goes to the error stream; the operator sees the box.
Outcome reported(const Result& r) {
  if (!r.why.empty()) std::fprintf(stderr, "tablo: %s\n", r.why.c_str());
  return r.outcome;
}

// The error box's texts stand one row down and one character in from where notices start them.
constexpr const char* kErrorAnyKey = " Нажмите любую клавишу"_cp;
constexpr Notice kLinkError = {{250, 100, 192, 50}, 14, 4, 14, false, 5, false, kErrorAnyKey};
constexpr const char* kDoneAnyKey = "  Нажмите любую клавишу"_cp;
constexpr Notice kLinkDone = {{200, 150, 208, 30}, 0, 2, 0, false, 3, true, kDoneAnyKey};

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

}  // namespace

void send() {
  if (parol(1) != 0) return;
  waite_con(0);
  tell(reported(upload(com_port(), text_buf)), 1);
}

int load_tablo() {
  waite_con(0);
  std::vector<std::uint8_t> got;
  const Outcome outcome = reported(download(com_port(), got));
  // The file's name and the changed flag stay as they were.
  if (outcome == Outcome::done) replace_message(got.data(), static_cast<int>(got.size()));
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
  message_box(kLinkError, {"", luma == 0 ? "  Нет связи с ТАБЛО!"_cp : "     Ошибка данных"_cp});
}

void end_load_tablo(std::uint8_t rez) {
  const char* text = rez == 0 ? "Данные прочитаны из ТАБЛО"_cp : " Данные записаны в ТАБЛО"_cp;
  message_box(kLinkDone, {text});
}

void reset_link() {
  lines.clear();
  link_settings = {};
  blkwait.save.reset();
}
