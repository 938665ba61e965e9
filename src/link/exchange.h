#pragma once
// Layer link/: the board link, and the access code that guards it and saving.
// The exchange with the board, byte by byte: the command, the board's reply, then the message
// ended by a zero byte. A function of the line it works on and its timing, the same for the
// editor and for scripts; what the operator sees of it is the caller's.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "link/comport.h"

// How an exchange ended.
enum class Outcome {
  done,
  no_answer,     // the device could not be used, the board was silent for 3 s, or the exchange
                 // ran past its whole bound
  wrong_answer,  // the reply was not 0xCC 0xCC 0x55, or the message was longer than a message
};

struct Result {
  Outcome outcome = Outcome::done;
  std::string why;  // the line's or the device's reason, for the error stream; may be empty
};

// What an exchange works on.
struct Link {
  platform::SerialLine& line;  // opened on `device`, or opened again, as the exchange needs
  std::string device;
  Timing timing = kBoardTiming;
  std::function<void(int bytes)> progress = nullptr;  // the message bytes moved so far
};

// The upload: the bytes of `message` up to and including the first zero among them (the whole
// of them when there is none). Done only when they have left the line.
Result upload(const Link& link, std::span<const std::uint8_t> message);
// The download: the message bytes that came before the zero byte. When the outcome is not
// `done`, `message` is left empty.
Result download(const Link& link, std::vector<std::uint8_t>& message);
