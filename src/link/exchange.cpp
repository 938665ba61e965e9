#include "link/exchange.h"

#include "link/comport.h"
#include "message/message_buffer.h"
#include "platform/serial.h"

std::uint8_t ch_com = 0;

namespace {

constexpr std::uint8_t kLead = 0xCC;      // the first two bytes of a command and of the reply
constexpr std::uint8_t kUpload = 0x24;    // "$"
constexpr std::uint8_t kDownload = 0x34;  // "4"
constexpr std::uint8_t kAccept = 0x55;    // "U"

// What a serial device holds for the program at most.
constexpr int kReceiverBytes = 4096;

// Empties the receiver. The UART held at most one stale byte; a device holds all it got.
void discard() {
  for (int i = 0; i < kReceiverBytes; ++i) {
    InPort();
    if (flag_t != 0) return;
  }
}

bool sent(std::uint8_t byte) {
  ch_com = byte;
  return OutPort(byte) == 0;
}

// One byte of the reply: done when it is `want`.
Outcome reply(std::uint8_t want) {
  ch_com = InPortW();
  if (flag_t != 0) return Outcome::no_answer;
  return ch_com == want ? Outcome::done : Outcome::wrong_answer;
}

// The part both directions share: the port, the pauses that let the line settle, the command
// and the board's reply.
Outcome command(std::uint8_t what) {
  if (Init232() != 0) return Outcome::no_answer;
  platform::line_delay(200);
  discard();
  platform::line_delay(200);
  discard();
  if (!sent(kLead) || !sent(kLead) || !sent(what)) return Outcome::no_answer;
  Outcome r = reply(kLead);
  if (r == Outcome::done) r = reply(kLead);
  if (r == Outcome::done) r = reply(kAccept);
  return r;
}

}  // namespace

Outcome upload(const std::uint8_t* message, int size, Progress progress) {
  if (const Outcome r = command(kUpload); r != Outcome::done) return r;
  platform::line_delay(500);
  for (int i = 0; i < size; ++i) {
    if (!sent(message[i])) return Outcome::no_answer;
    if (progress != nullptr) progress(i + 1);
    if (message[i] == 0) break;
  }
  return Outcome::done;
}

Outcome download(std::vector<std::uint8_t>& message, Progress progress) {
  message.clear();
  if (const Outcome r = command(kDownload); r != Outcome::done) return r;
  // The bytes are kept apart until the zero byte shows that the whole message came.
  for (;;) {
    ch_com = InPortW();
    Outcome r = Outcome::done;
    if (flag_t != 0)
      r = Outcome::no_answer;
    else if (ch_com != 0 && static_cast<int>(message.size()) == kCapacity)
      r = Outcome::wrong_answer;
    if (r != Outcome::done) {
      message.clear();
      return r;
    }
    if (ch_com == 0) return Outcome::done;
    message.push_back(ch_com);
    if (progress != nullptr) progress(static_cast<int>(message.size()));
  }
}
