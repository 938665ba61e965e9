// The serial line through termios and POSIX sockets.
#include "platform/serial.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "platform/platform.h"
#include "platform/state.h"

namespace platform {

namespace {

using Steady = std::chrono::steady_clock;

constexpr int kConnectMs = 3000;
// In a window a wait is cut into slices this long, so that the window keeps answering.
constexpr int kSliceMs = 50;

std::int64_t ms_since(Steady::time_point from) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Steady::now() - from).count();
}

// The time a wait slept, given to a headless run's virtual clock.
void account(Steady::time_point from) {
  detail::state().clock.pass(
      std::chrono::duration_cast<std::chrono::microseconds>(Steady::now() - from).count());
}

// Sleeps until `fd` is ready for `events` or `timeout_ms` has passed. Returns poll's answer:
// > 0 ready (or in error, which the next call on the descriptor tells), 0 time out, < 0 failed.
int sleep_on(int fd, short events, int timeout_ms) {
  pollfd p{fd, events, 0};
  int ready = ::poll(&p, 1, 0);
  if (ready != 0 || timeout_ms <= 0) return ready;
  present();
  const auto from = Steady::now();
  for (;;) {
    const int left = static_cast<int>(std::max<std::int64_t>(0, timeout_ms - ms_since(from)));
    const bool window = detail::window_is_open();
    ready = ::poll(&p, 1, window ? std::min(left, kSliceMs) : left);
    if (ready < 0 && errno == EINTR) continue;
    if (ready != 0 || left == 0 || (!window && ms_since(from) >= timeout_ms)) break;
    if (window) detail::window_pump();
  }
  account(from);
  return ready;
}

// Connects the non-blocking socket within kConnectMs: 0, or the reason as an errno value.
int connect_within(int fd, const sockaddr* address, socklen_t length) {
  if (::connect(fd, address, length) == 0) return 0;
  if (errno != EINPROGRESS) return errno;
  const int ready = sleep_on(fd, POLLOUT, kConnectMs);
  if (ready < 0) return errno;
  if (ready == 0) return ETIMEDOUT;
  int error = 0;
  socklen_t size = sizeof error;
  if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0) return errno;
  return error;
}

}  // namespace

LineResult SerialLine::fail(const char* what) {
  error_ = name_ + ": " + what + ": " + std::strerror(errno);
  return LineResult::failed;
}

bool SerialLine::open(const std::string& name) {
  close();
  name_ = name;
  error_.clear();
  if (name.starts_with("tcp://")) {
    socket_ = true;
    std::string host, port;
    if (!split_host_port(name.substr(6), host, port)) {
      error_ = name + ": not tcp://HOST:PORT";
      return false;
    }
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (const int e = ::getaddrinfo(host.c_str(), port.c_str(), &hints, &found); e != 0) {
      error_ = name + ": " + ::gai_strerror(e);
      return false;
    }
    // Each address in turn until one connects.
    for (addrinfo* a = found; a != nullptr && fd_ < 0; a = a->ai_next) {
      fd_ = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
      if (fd_ < 0) continue;
      if (const int e = connect_within(fd_, a->ai_addr, a->ai_addrlen); e != 0) {
        ::close(fd_);
        fd_ = -1;
        errno = e;
      }
    }
    ::freeaddrinfo(found);
    if (fd_ < 0) {
      fail("cannot connect");
      return false;
    }
    // Every byte goes out when it is handed over, as on the line itself.
    const int on = 1;
    ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return true;
  }

  socket_ = false;
  // Never the program's controlling terminal, whatever the device is.
  fd_ = ::open(name.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd_ < 0) {
    fail("cannot open");
    return false;
  }
  termios t{};
  if (::tcgetattr(fd_, &t) != 0) {
    fail("not a serial device");
    close();
    return false;
  }
  // Raw: no echo, no line editing, no character translation, no flow control of either kind.
  t.c_iflag &=
      ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY | INPCK);
  t.c_oflag &= ~OPOST;
  t.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  // 8 data bits, no parity, 1 stop bit, the receiver on, the modem lines not waited for. DTR
  // and RTS stay up after the device is closed, as the UART kept them.
  t.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS | HUPCL);
  t.c_cflag |= CS8 | CLOCAL | CREAD;
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  if (::cfsetispeed(&t, B9600) != 0 || ::cfsetospeed(&t, B9600) != 0 ||
      ::tcsetattr(fd_, TCSANOW, &t) != 0) {
    fail("cannot set 9600 baud, 8 data bits, no parity, 1 stop bit");
    close();
    return false;
  }
  // tcsetattr succeeds when any of the settings took; all of them must have.
  termios got{};
  if (::tcgetattr(fd_, &got) != 0 || ::cfgetospeed(&got) != B9600 ||
      (got.c_cflag & (CSIZE | PARENB | CSTOPB | CRTSCTS)) != CS8) {
    errno = EINVAL;
    fail("does not take 9600 baud, 8 data bits, no parity, 1 stop bit");
    close();
    return false;
  }
  // A device without modem lines (a pseudo-terminal) has no DTR and RTS to raise.
  const int lines = TIOCM_DTR | TIOCM_RTS;
  if (::ioctl(fd_, TIOCMBIS, &lines) != 0 && errno != ENOTTY && errno != EINVAL) {
    fail("cannot raise DTR and RTS");
    close();
    return false;
  }
  return true;
}

void SerialLine::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

LineResult SerialLine::wait_ready(short events, int timeout_ms) {
  const int ready = sleep_on(fd_, events, timeout_ms);
  if (ready < 0) return fail("cannot wait");
  return ready == 0 ? LineResult::timeout : LineResult::ok;
}

LineResult SerialLine::put(std::uint8_t byte, int timeout_ms) {
  if (fd_ < 0) return LineResult::failed;
  // As with the UART's transmitter, a byte is handed over only when the device is ready for
  // one: few bytes wait in the device, and a device that stops taking them is noticed.
  if (const LineResult r = wait_ready(POLLOUT, timeout_ms); r != LineResult::ok) return r;
  for (;;) {
    // A connection closed by the other side is a failure, not a signal that ends the program.
    const ssize_t n = socket_ ? ::send(fd_, &byte, 1, MSG_NOSIGNAL) : ::write(fd_, &byte, 1);
    if (n == 1) return LineResult::ok;
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return LineResult::timeout;
    return fail("cannot send");
  }
}

LineResult SerialLine::get(std::uint8_t& byte, int timeout_ms) {
  if (fd_ < 0) return LineResult::failed;
  for (bool waited = false;; waited = true) {
    const ssize_t n = ::read(fd_, &byte, 1);
    if (n == 1) return LineResult::ok;
    if (n == 0) {
      errno = socket_ ? ECONNRESET : EIO;
      return fail("the line was closed");
    }
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return fail("cannot receive");
    if (waited || timeout_ms <= 0) return LineResult::timeout;
    if (const LineResult r = wait_ready(POLLIN, timeout_ms); r != LineResult::ok) return r;
  }
}

bool split_host_port(const std::string& where, std::string& host, std::string& port) {
  std::size_t colon;
  if (!where.empty() && where[0] == '[') {
    const std::size_t close = where.find(']');
    if (close == std::string::npos || close + 1 >= where.size() || where[close + 1] != ':')
      return false;
    host = where.substr(1, close - 1);
    colon = close + 1;
  } else {
    colon = where.rfind(':');
    if (colon == std::string::npos) return false;
    host = where.substr(0, colon);
  }
  port = where.substr(colon + 1);
  return !host.empty() && !port.empty();
}

SerialLine& serial_line(const std::string& name) {
  auto& line = detail::state().lines[name];
  if (!line) line = std::make_unique<SerialLine>();
  return *line;
}

void line_delay(int ms) {
  present();
  Clock& clock = detail::state().clock;
  if (!clock.is_virtual()) {
    // Measured from now, not from the end of the last delay: the peer counts from now.
    clock.wait_until(clock.now_us() + std::int64_t{ms} * 1000);
    return;
  }
  const auto from = Steady::now();
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  account(from);
}

}  // namespace platform
