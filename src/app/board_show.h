#pragma once
// Layer app/: the programs' mains and tabloctl's commands.
// `tabloctl board --show`: a window, titled with the virtual board's device, that holds only the
// imitated board, its LEDs drawn as a real board's, on which the board's message plays as F5 from
// the start of the message plays it, over and over; a new message starts it again.
#include <cstdint>
#include <vector>

#include "app/virtual_board.h"

namespace board {

// Plays `message` and each message uploaded after it while the board serves the line on a
// thread of its own. Ends when the board is told to stop or the window is closed. Returns the
// exit code: 1 when no window can be opened.
int show(VirtualBoard& board, platform::BoardPort& port, const std::vector<std::uint8_t>& message);

}  // namespace board
