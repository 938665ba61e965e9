// The names the page takes for its lines to the board, and the ones it refuses before any
// chooser or connection.
#include "platform/web/line_name.h"

#include <gtest/gtest.h>

namespace {

// Each row pairs a candidate line name with whether the page should accept it.
struct Case {
  const char* name;
  bool valid;
};

// COM names match without regard to case and need a number with no leading zero. COM256 passes and
// COM1000 fails. WebSocket addresses need a lowercase ws or wss scheme and a host. They may carry
// a port from 1 to 65535, a bracketed IPv6 host, a path and a query. User info and spaces make
// them fail.
TEST(LineName, ComPortsAndWebSocketAddresses) {
  const Case cases[] = {
      {"COM1", true},
      {"COM2", true},
      {"com3", true},
      {"COM256", true},
      {"COM", false},
      {"COM0", false},
      {"COM01", false},
      {"COM1000", false},
      {"COM1x", false},
      {"LPT1", false},
      {"/dev/ttyUSB0", false},
      {"tcp://127.0.0.1:2000", false},
      {"", false},
      {"ws://127.0.0.1:6080", true},
      {"wss://board.example.org", true},
      {"wss://board.example.org/line?name=COM1", true},
      {"ws://[::1]:6080", true},
      {"ws://[::1]", true},
      {"ws://host:65535/", true},
      {"ws://", false},
      {"ws:///path", false},
      {"ws://:6080", false},
      {"ws://host:", false},
      {"ws://host:0", false},
      {"ws://host:65536", false},
      {"ws://host:port", false},
      {"ws://host:60:80", false},
      {"ws://[::1:6080", false},
      {"ws://[]:6080", false},
      {"ws://[::1]6080", false},
      {"ws://user@host:6080", false},
      {"ws://ho st:6080", false},
      {"WS://host:6080", false},
      {"http://host:6080", false},
  };
  // The name itself labels a failing row, so the empty name shows up as an empty label.
  for (const Case& c : cases) EXPECT_EQ(platform::web::line_name_valid(c.name), c.valid) << c.name;
}

}  // namespace
