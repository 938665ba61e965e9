// The board's side of a download, whatever it sends: the first three bytes answer the command,
// the rest is the message stream. A board on a pseudo-terminal sends them when the command comes,
// as a real board on the line would.
#include <cstdlib>
#include <vector>

#include "fuzz_support.h"
#include "link/exchange.h"
#include "link/test_board.h"
#include "message/message_buffer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::size_t reply = size < 3 ? size : 3;
  test::TestBoard board(test::Bytes(data, data + reply), test::Bytes(data + reply, data + size));
  if (!board.ready()) std::abort();
  // The order of the bytes is what counts here, not the board's real pauses and waits.
  constexpr Timing kQuick = {.settle_ms = 5, .message_ms = 5, .wait_ms = 200, .whole_ms = 2000};
  platform::SerialLine line;
  std::vector<std::uint8_t> message;
  const Outcome outcome = download({line, board.device(), kQuick}, message).outcome;
  // What a download hands on is a message: no zero byte inside, no more than the capacity.
  if (outcome != Outcome::done && !message.empty()) std::abort();
  if (message.size() > static_cast<std::size_t>(kCapacity)) std::abort();
  for (std::uint8_t b : message)
    if (b == 0) std::abort();
  return 0;
}
