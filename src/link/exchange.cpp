#include "link/exchange.h"

#include "message/message_buffer.h"

namespace {

constexpr std::uint8_t kLead = 0xCC;      // the first two bytes of a command and of the reply
constexpr std::uint8_t kUpload = 0x24;    // "$"
constexpr std::uint8_t kDownload = 0x34;  // "4"
constexpr std::uint8_t kAccept = 0x55;    // "U"

// What a serial device holds for the program at most.
constexpr int kReceiverBytes = 4096;

// One exchange on its line: the driver and the byte last received from or sent to the board.
class Exchange {
 public:
  explicit Exchange(const Link& link) : link_(link), port_(link.line, link.timing) {}

  // The part both directions share: the port, the pauses that let the line settle, the
  // command and the board's reply.
  Outcome command(std::uint8_t what) {
    if (port_.Init232(link_.device) != 0) return Outcome::no_answer;
    platform::line_delay(link_.timing.settle_ms);
    discard();
    platform::line_delay(link_.timing.settle_ms);
    discard();
    port_.start_clock();
    if (!sent(kLead) || !sent(kLead) || !sent(what)) return Outcome::no_answer;
    Outcome r = reply(kLead);
    if (r == Outcome::done) r = reply(kLead);
    if (r == Outcome::done) r = reply(kAccept);
    return r;
  }

  bool sent(std::uint8_t byte) {
    ch_com = byte;
    return port_.OutPort(byte) == 0;
  }
  // The next byte from the board, false when none came in time.
  bool received() {
    ch_com = port_.InPortW();
    return port_.flag_t == 0;
  }
  bool drained() { return port_.Drain() == 0; }
  void progress(int bytes) const {
    if (link_.progress) link_.progress(bytes);
  }

  Result end(Outcome outcome) const { return {outcome, port_.why()}; }

  std::uint8_t ch_com = 0;

 private:
  // Empties the receiver. The UART held at most one stale byte; a device holds all it got.
  void discard() {
    for (int i = 0; i < kReceiverBytes; ++i) {
      port_.InPort();
      if (port_.flag_t != 0) return;
    }
  }
  // One byte of the reply: done when it is `want`.
  Outcome reply(std::uint8_t want) {
    if (!received()) return Outcome::no_answer;
    return ch_com == want ? Outcome::done : Outcome::wrong_answer;
  }

  const Link& link_;
  Comport port_;
};

}  // namespace

Result upload(const Link& link, std::span<const std::uint8_t> message) {
  Exchange x(link);
  if (const Outcome r = x.command(kUpload); r != Outcome::done) return x.end(r);
  platform::line_delay(link.timing.message_ms);
  int moved = 0;
  for (std::uint8_t byte : message) {
    if (!x.sent(byte)) return x.end(Outcome::no_answer);
    x.progress(++moved);
    if (byte == 0) break;
  }
  // The board has the message only once it has left the line, not when the device took it.
  return x.end(x.drained() ? Outcome::done : Outcome::no_answer);
}

Result download(const Link& link, std::vector<std::uint8_t>& message) {
  message.clear();
  Exchange x(link);
  if (const Outcome r = x.command(kDownload); r != Outcome::done) return x.end(r);
  // The bytes are kept apart until the zero byte shows that the whole message came.
  for (;;) {
    Outcome r = Outcome::done;
    if (!x.received())
      r = Outcome::no_answer;
    else if (x.ch_com != 0 && static_cast<int>(message.size()) == kCapacity)
      r = Outcome::wrong_answer;
    if (r != Outcome::done) {
      message.clear();
      return x.end(r);
    }
    if (x.ch_com == 0) return x.end(Outcome::done);
    message.push_back(x.ch_com);
    x.progress(static_cast<int>(message.size()));
  }
}
