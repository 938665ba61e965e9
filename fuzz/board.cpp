// The board's side of a download, whatever it sends: the first three bytes answer the command,
// the rest is the message stream. A board on a pseudo-terminal sends them when the command comes,
// as a real board on the line would.
#include <cstdlib>
#include <vector>

#include "fuzz_support.h"
#include "link/exchange.h"
#include "link/test_board.h"
#include "message/message_buffer.h"
#include "platform/platform.h"
#include "shell/program.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::size_t reply = size < 3 ? size : 3;
  test::TestBoard board(test::Bytes(data, data + reply), test::Bytes(data + reply, data + size));
  if (!board.ready()) std::abort();
  platform::Options options;
  options.video = platform::Video::headless;
  options.com1 = board.device();
  platform::start(options);
  reset_program_state();
  std::vector<std::uint8_t> message;
  const Outcome outcome = download(message, nullptr);
  // What a download hands on is a message: no zero byte inside, no more than the capacity.
  if (outcome != Outcome::done && !message.empty()) std::abort();
  if (message.size() > static_cast<std::size_t>(kCapacity)) std::abort();
  for (std::uint8_t b : message)
    if (b == 0) std::abort();
  platform::stop();
  return 0;
}
