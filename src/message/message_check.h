#pragma once
// Layer message/: the message buffer and the meaning of its bytes.
// What `tabloctl check` tells of a message file before it is sent: its size, the effects and fonts
// its play uses, and what an operator wants to know first. Pure functions over bytes.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "message/message_buffer.h"

namespace message_check {

struct Warning {
  int at = -1;       // the byte of the message it concerns; -1: the whole message
  std::string what;  // UTF-8
};

struct Report {
  int size = 0;            // bytes of the message, as the main screen counts them
  bool too_large = false;  // the file is larger than the editor loads
  std::array<int, max_box_text + 1> effects{};  // the plays of each row of the effect list
  std::array<bool, 4> fonts{};                  // the fonts the board shows characters in
  std::vector<Warning> warnings;
};

// `file`: the bytes of a message file, zero bytes included: loading drops them, after it has
// measured the file against the capacity.
Report check(std::span<const std::uint8_t> file);

}  // namespace message_check
