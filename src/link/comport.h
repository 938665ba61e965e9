#pragma once
// Layer link/: the board link, and the access code that guards it and saving.
// COMPORT: the serial port driver through which the program talks to the board, over the line
// and with the timing an exchange hands it. Every wait on the line has a bound: the board's own
// 3 s for each byte, and the exchange's whole length.
#include <chrono>
#include <cstdint>
#include <string>

#include "platform/serial.h"

// The timing of an exchange.
struct Timing {
  int settle_ms = 200;   // each of the two pauses before the command
  int message_ms = 500;  // the pause between the board's reply and an upload's message
  int wait_ms = 3000;    // the longest the line may keep the program waiting for one byte
  // The longest a whole exchange may take from its first command byte: the reply's wait, the
  // pause and a full message's line time (about 6.2 s at 9600 baud), with a margin.
  int whole_ms = 15000;
};
// The board's timing, as the original kept it.
inline constexpr Timing kBoardTiming{};

class Comport {
 public:
  Comport(platform::SerialLine& line, const Timing& timing) : line_(line), timing_(timing) {}
  // The line is let go for other programs after the exchange; it stays open.
  ~Comport() { line_.release(); }
  Comport(const Comport&) = delete;
  Comport& operator=(const Comport&) = delete;

  // 1 when the last InPort or InPortW found no byte; 0 when it took one.
  std::uint8_t flag_t = 1;

  // Sets up the line on `device` and holds it for this exchange. A line already open on it is
  // kept when it can still carry bytes; one that was dropped (a connection closed by the other
  // side, a tty that hung up, a device unplugged or made anew) is opened again. 0 when it is
  // ready; 1 when it cannot be opened, set up or held (another program's exchange), with the
  // reason in `why`.
  std::uint8_t Init232(const std::string& device);
  // The bound of the whole exchange starts now.
  void start_clock();
  // Sends `dano` when the line takes it: 0 when sent; 1 when it did not within its wait, or
  // the line failed.
  std::uint8_t OutPort(std::uint8_t dano);
  // Takes a received byte if one is there (flag_t 0), else returns 0 with flag_t 1.
  std::uint8_t InPort();
  // Waits for a received byte: the byte with flag_t 0, or 0 with flag_t 1.
  std::uint8_t InPortW();
  // Waits until every byte sent has left the line: 0 when it has; 1 when it did not in time.
  std::uint8_t Drain();

  // Why the line failed or the exchange ran out of time; empty when neither did.
  const std::string& why() const { return why_; }

 private:
  // The longest the next wait may be: its own bound, within what is left of the whole.
  int wait_ms();
  // What is left of the whole exchange (all of it before it starts).
  int left_ms();
  std::uint8_t receive(int timeout_ms);
  bool went_well(platform::LineResult r);

  platform::SerialLine& line_;
  Timing timing_;
  std::chrono::steady_clock::time_point until_ = std::chrono::steady_clock::time_point::max();
  std::string why_;
};
