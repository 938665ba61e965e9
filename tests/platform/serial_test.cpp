// The serial line on real pseudo-terminals and TCP connections: the line settings as another
// program sees them, bytes both ways, the bound of every wait, devices that cannot be used.
#include "platform/serial.h"

#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/board_port.h"
#include "platform/platform.h"

namespace {

using platform::BoardPort;
using platform::LineResult;
using platform::SerialLine;

double ms_since(std::chrono::steady_clock::time_point from) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from).count();
}

// What `stty -a` says of the device open as `fd`, as any program reading its settings would find
// them. Through the descriptor: the line holds the device for itself, so stty could not open it.
std::string stty(int fd) {
  std::string out;
  const std::string command = "stty -a <&" + std::to_string(fd) + " 2>&1";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return out;
  char chunk[256];
  while (std::fgets(chunk, sizeof chunk, pipe.get()) != nullptr) out += chunk;
  // Each setting between spaces, wherever its line breaks.
  for (char& c : out)
    if (c == '\n') c = ' ';
  return " " + out;
}

TEST(SerialLine, SetsUpATtyAs9600EightNoneOneRaw) {
  BoardPort board;
  ASSERT_TRUE(board.open_pty()) << board.error();
  // Cooked, echoing and slow to begin with, as a terminal would be.
  const int fd = ::open(board.name().c_str(), O_RDWR | O_NOCTTY);
  termios t{};
  ASSERT_EQ(::tcgetattr(fd, &t), 0);
  t.c_lflag |= ICANON | ECHO | ISIG;
  t.c_iflag |= IXON | ICRNL;
  t.c_cflag |= PARENB | CSTOPB;
  ::cfsetspeed(&t, B2400);
  ASSERT_EQ(::tcsetattr(fd, TCSANOW, &t), 0);
  SerialLine line;
  ASSERT_TRUE(line.open(board.name(), 3000)) << line.error();

  const std::string said = stty(fd);
  for (const char* setting : {" speed 9600 baud", " cs8", " -parenb", " -cstopb", " -crtscts",
                              " -ixon", " -ixoff", " -icrnl", " -opost", " -isig", " -icanon",
                              " -iexten", " -echo", " clocal", " cread", " min = 1"})
    EXPECT_NE(said.find(setting), std::string::npos) << setting << " in" << said;

  // DTR and RTS where the device has them (a pseudo-terminal has no modem lines).
  int lines = 0;
  if (::ioctl(fd, TIOCMGET, &lines) == 0) {
    EXPECT_TRUE(lines & TIOCM_DTR);
    EXPECT_TRUE(lines & TIOCM_RTS);
  }
  ::close(fd);
}

TEST(SerialLine, MovesBytesBothWaysAndBoundsItsWaits) {
  BoardPort board;
  ASSERT_TRUE(board.open_pty()) << board.error();
  SerialLine line;
  ASSERT_TRUE(line.open(board.name(), 3000)) << line.error();

  for (std::uint8_t b : {0xCC, 0x00, 0x0A, 0x11, 0x13, 0xFF})
    EXPECT_EQ(line.put(b, 3000), LineResult::ok);
  std::vector<std::uint8_t> heard;
  while (heard.size() < 6 && board.receive(heard, 1000) == BoardPort::Event::bytes) {
  }
  // No byte translated or swallowed: not the line feed, not XON and XOFF.
  EXPECT_EQ(heard, (std::vector<std::uint8_t>{0xCC, 0x00, 0x0A, 0x11, 0x13, 0xFF}));

  const std::uint8_t answer[] = {0x0D, 0x00, 0x03};
  ASSERT_TRUE(board.send(answer, sizeof answer));
  for (std::uint8_t want : answer) {
    std::uint8_t got = 0xEE;
    EXPECT_EQ(line.get(got, 1000), LineResult::ok);
    EXPECT_EQ(got, want);
  }

  std::uint8_t got = 0;
  auto from = std::chrono::steady_clock::now();
  EXPECT_EQ(line.get(got, 0), LineResult::timeout);
  EXPECT_LT(ms_since(from), 500) << "a look only";
  from = std::chrono::steady_clock::now();
  EXPECT_EQ(line.get(got, 300), LineResult::timeout);
  EXPECT_GE(ms_since(from), 300);
  EXPECT_LT(ms_since(from), 1500);
}

TEST(SerialLine, TcpCarriesTheSameBytes) {
  BoardPort board;
  ASSERT_TRUE(board.listen("127.0.0.1:0")) << board.error();
  ASSERT_TRUE(board.name().starts_with("tcp://127.0.0.1:"));
  SerialLine line;
  ASSERT_TRUE(line.open(board.name(), 3000)) << line.error();
  EXPECT_EQ(line.put(0xCC, 3000), LineResult::ok);
  std::vector<std::uint8_t> heard;
  // The connection is taken first, then its bytes come.
  EXPECT_EQ(board.receive(heard, 2000), BoardPort::Event::connected);
  EXPECT_EQ(board.receive(heard, 2000), BoardPort::Event::bytes);
  EXPECT_EQ(heard, (std::vector<std::uint8_t>{0xCC}));
  const std::uint8_t answer = 0x55;
  ASSERT_TRUE(board.send(&answer, 1));
  std::uint8_t got = 0;
  EXPECT_EQ(line.get(got, 1000), LineResult::ok);
  EXPECT_EQ(got, 0x55);
}

TEST(SerialLine, AConnectionThatEndsIsAFailedLine) {
  SerialLine line;
  {
    BoardPort board;
    ASSERT_TRUE(board.listen("127.0.0.1:0")) << board.error();
    ASSERT_TRUE(line.open(board.name(), 3000)) << line.error();
    std::vector<std::uint8_t> heard;
    board.receive(heard, 200);  // takes the connection
  }
  std::uint8_t got = 0;
  EXPECT_EQ(line.get(got, 1000), LineResult::failed);
  EXPECT_NE(line.error().find("tcp://127.0.0.1:"), std::string::npos) << line.error();
}

TEST(SerialLine, DevicesThatCannotBeUsedSayWhy) {
  const struct Case {
    const char* device;
    const char* why;
  } cases[] = {
      {"/nonexistent/ttyS0", "/nonexistent/ttyS0: cannot open: No such file or directory"},
      {"/dev/null", "/dev/null: not a serial device"},
      {"tcp://127.0.0.1", "tcp://127.0.0.1: not tcp://HOST:PORT"},
      {"tcp://127.0.0.1:1", "tcp://127.0.0.1:1: cannot connect: Connection refused"},
  };
  for (const Case& c : cases) {
    SerialLine line;
    EXPECT_FALSE(line.open(c.device, 3000));
    EXPECT_FALSE(line.is_open());
    EXPECT_EQ(line.error().rfind(c.why, 0), 0u) << line.error();
  }
}

TEST(SerialLine, WellFormedDeviceNames) {
  const struct Case {
    const char* name;
    bool valid;
  } cases[] = {
      {"/dev/ttyUSB0", true},     {"/no/such/device", true},  {"tcp://board:4001", true},
      {"tcp://[::1]:4001", true}, {"tcp://localhost", false}, {"tcp://:4001", false},
      {"tcp://board:", false},    {"tcp://", false},          {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::device_name_valid(c.name), c.valid) << c.name;
}

// A serial device is one program's at a time while it exchanges: a second one is refused, not
// let in to mix its bytes with the first one's. Between exchanges it stays open but free.
TEST(SerialLine, ADeviceIsHeldForOneProgramAtATime) {
  BoardPort board;
  ASSERT_TRUE(board.open_pty()) << board.error();
  const std::string in_use = board.name() + ": the device is in use by another program";
  SerialLine first, second;
  ASSERT_TRUE(first.open(board.name(), 3000)) << first.error();
  EXPECT_FALSE(second.open(board.name(), 3000));
  EXPECT_EQ(second.error(), in_use);

  first.release();
  ASSERT_TRUE(second.open(board.name(), 3000)) << second.error();
  EXPECT_FALSE(first.hold());
  EXPECT_EQ(first.error(), in_use);
  EXPECT_TRUE(first.is_open()) << "refused, not closed";

  // Another program's settings are put right when the line is held again.
  second.close();
  const int fd = ::open(board.name().c_str(), O_RDWR | O_NOCTTY);
  termios t{};
  ASSERT_EQ(::tcgetattr(fd, &t), 0);
  t.c_lflag |= ECHO;
  ::cfsetspeed(&t, B2400);
  ASSERT_EQ(::tcsetattr(fd, TCSANOW, &t), 0);
  ASSERT_TRUE(first.hold()) << first.error();
  ASSERT_EQ(::tcgetattr(fd, &t), 0);
  EXPECT_EQ(::cfgetospeed(&t), static_cast<speed_t>(B9600));
  EXPECT_EQ(t.c_lflag & ECHO, 0u);
  ::close(fd);
}

TEST(SerialLine, ALineWhoseOtherEndIsGoneIsNotAlive) {
  SerialLine tty, tcp, moved;
  auto pty = std::make_unique<BoardPort>();
  auto server = std::make_unique<BoardPort>();
  BoardPort other, fresh;
  ASSERT_TRUE(pty->open_pty() && server->listen("127.0.0.1:0") && other.open_pty() &&
              fresh.open_pty());
  const std::string dir = ::testing::TempDir() + "/serial_alive";
  std::filesystem::create_directories(dir);
  const std::string link = dir + "/ttyUSB0";
  std::filesystem::remove(link);
  std::filesystem::create_symlink(other.name(), link);

  ASSERT_TRUE(tty.open(pty->name(), 3000)) << tty.error();
  ASSERT_TRUE(tcp.open(server->name(), 3000)) << tcp.error();
  ASSERT_TRUE(moved.open(link, 3000)) << moved.error();
  std::vector<std::uint8_t> heard;
  server->receive(heard, 200);  // takes the connection
  EXPECT_TRUE(tty.alive());
  EXPECT_TRUE(tcp.alive());
  EXPECT_TRUE(moved.alive());

  pty.reset();
  server.reset();
  // The name now leads to another device, as a device made anew under the same name does.
  std::filesystem::remove(link);
  std::filesystem::create_symlink(fresh.name(), link);
  EXPECT_FALSE(tty.alive());
  EXPECT_FALSE(tcp.alive());
  EXPECT_FALSE(moved.alive());
  std::filesystem::remove_all(dir);
}

// An upload is on the board's line only once the line time of its bytes has passed, whatever
// the device took at once.
TEST(SerialLine, BytesGoOutAtTheLinesPaceAndDrainWaitsForTheLast) {
  for (const bool tcp : {false, true}) {
    SCOPED_TRACE(tcp ? "tcp" : "pseudo-terminal");
    BoardPort board;
    ASSERT_TRUE(tcp ? board.listen("127.0.0.1:0") : board.open_pty()) << board.error();
    SerialLine line;
    ASSERT_TRUE(line.open(board.name(), 3000)) << line.error();
    constexpr int kBytes = 120;
    const auto from = std::chrono::steady_clock::now();
    for (int i = 0; i < kBytes; ++i)
      ASSERT_EQ(line.put(static_cast<std::uint8_t>(i), 3000), LineResult::ok);
    EXPECT_EQ(line.drain(3000), LineResult::ok);
    const double line_ms =
        kBytes * std::chrono::duration<double, std::milli>(platform::kByteTime).count();
    EXPECT_GE(ms_since(from), line_ms);
    EXPECT_LT(ms_since(from), line_ms + 300);
    std::vector<std::uint8_t> heard;
    while (heard.size() < kBytes && board.receive(heard, 1000) != BoardPort::Event::timeout) {
    }
    EXPECT_EQ(heard.size(), static_cast<std::size_t>(kBytes));
    EXPECT_EQ(line.drain(0), LineResult::ok) << "nothing left to wait for";
  }
}

TEST(SerialLine, LineWaitsAreRealAlsoInVirtualTime) {
  platform::Options o;
  o.video = platform::Video::headless;
  platform::start(o);
  auto from = std::chrono::steady_clock::now();
  platform::line_delay(200);
  EXPECT_GE(ms_since(from), 200);
  EXPECT_GE(platform::clock_ms(), 200u) << "the virtual clock moves with it";

  BoardPort board;
  ASSERT_TRUE(board.open_pty()) << board.error();
  SerialLine line;
  ASSERT_TRUE(line.open(board.name(), 3000)) << line.error();
  const std::uint32_t before = platform::clock_ms();
  std::uint8_t got = 0;
  from = std::chrono::steady_clock::now();
  EXPECT_EQ(line.get(got, 200), LineResult::timeout);
  EXPECT_GE(ms_since(from), 200);
  EXPECT_GE(platform::clock_ms() - before, 200u);
  platform::stop();
}

// In a window, a wait on the line keeps the window answering: a click on its close button that
// comes meanwhile is taken and kept for the program (the suite runs this under xvfb-run).
TEST(WindowWhileTheLineWaits, TakesTheCloseAndKeepsIt) {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0')
    GTEST_SKIP() << "no DISPLAY; the test window_under_xvfb runs them under Xvfb";
  platform::Options o;
  o.video = platform::Video::sdl;
  o.scale = 1;
  platform::start(o);
  ASSERT_TRUE(platform::open_display());
  BoardPort board;
  ASSERT_TRUE(board.open_pty()) << board.error();
  SerialLine line;
  ASSERT_TRUE(line.open(board.name(), 3000)) << line.error();

  SDL_Event close{};
  close.type = SDL_QUIT;
  SDL_PushEvent(&close);
  std::uint8_t got = 0;
  EXPECT_EQ(line.get(got, 300), LineResult::timeout);
  EXPECT_TRUE(platform::take_close_request());
  platform::stop();
}

}  // namespace
