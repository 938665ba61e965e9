// The serial line through termios and POSIX sockets.
#include "platform/serial.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/platform.h"
#include "platform/state.h"

namespace platform {

namespace {

using Steady = std::chrono::steady_clock;

// In a window a wait is cut into slices this long, so that the window keeps answering.
constexpr int kSliceMs = 50;
// A tty's output queue is looked at this often while it empties.
constexpr int kDrainLookMs = 5;
// How far ahead of the line a byte may be handed over, so the device never runs dry.
constexpr auto kLead = 2 * kByteTime;

std::int64_t ms_since(Steady::time_point from) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Steady::now() - from).count();
}

// The time a wait slept, given to a headless run's virtual clock.
void account(Steady::time_point from) {
  detail::state().clock.pass(
      std::chrono::duration_cast<std::chrono::microseconds>(Steady::now() - from).count());
}

// Keeps a window answering during a wait: its events are handled and it is drawn again when it
// was uncovered.
void keep_window_alive() {
  if (!detail::window_is_open()) return;
  detail::window_pump();
  present();
}

// Sleeps until `fd` is ready for `events` or `timeout_ms` has passed (a negative `fd`: only the
// time). Returns poll's answer: > 0 ready (or in error, which the next call on the descriptor
// tells), 0 time out, < 0 failed.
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
    keep_window_alive();
  }
  account(from);
  return ready;
}

// Sleeps until `until`, finer than poll's milliseconds: the pace of the bytes on the line.
void pause_until(Steady::time_point until) {
  static Steady::time_point last_look{};
  const auto from = Steady::now();
  if (until <= from) return;
  std::this_thread::sleep_until(until);
  account(from);
  if (Steady::now() - last_look >= std::chrono::milliseconds(kSliceMs)) {
    last_look = Steady::now();
    keep_window_alive();
  }
}

// Looks up HOST:PORT within `timeout_ms`. The system's look-up cannot be bounded itself, so it
// runs aside; one that is given up finishes there and its answer is thrown away.
int look_up(const std::string& host, const std::string& port, int timeout_ms, addrinfo** found) {
  struct Query {
    std::mutex lock;
    std::condition_variable done_signal;
    bool done = false;
    int result = EAI_AGAIN;
    addrinfo* found = nullptr;
    ~Query() {
      if (found != nullptr) ::freeaddrinfo(found);
    }
  };
  auto query = std::make_shared<Query>();
  std::thread([query, host, port] {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* got = nullptr;
    const int result = ::getaddrinfo(host.c_str(), port.c_str(), &hints, &got);
    const std::lock_guard<std::mutex> hold(query->lock);
    query->result = result;
    query->found = got;
    query->done = true;
    query->done_signal.notify_all();
  }).detach();
  std::unique_lock<std::mutex> hold(query->lock);
  const auto until = Steady::now() + std::chrono::milliseconds(timeout_ms);
  while (!query->done && Steady::now() < until) {
    query->done_signal.wait_for(hold, std::chrono::milliseconds(kSliceMs));
    hold.unlock();
    keep_window_alive();
    hold.lock();
  }
  if (!query->done) return EAI_AGAIN;
  *found = std::exchange(query->found, nullptr);
  return query->result;
}

// Connects the non-blocking socket by `until`: 0, or the reason as an errno value.
int connect_by(int fd, const sockaddr* address, socklen_t length, Steady::time_point until) {
  if (::connect(fd, address, length) == 0) return 0;
  if (errno != EINPROGRESS) return errno;
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Steady::now());
  const int ready =
      sleep_on(fd, POLLOUT, static_cast<int>(std::max<std::int64_t>(0, left.count())));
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

bool SerialLine::open(const std::string& name, int connect_ms) {
  close();
  name_ = name;
  error_.clear();
  line_free_ = {};
  socket_ = name.starts_with("tcp://");
  return socket_ ? open_tcp(connect_ms) : open_tty();
}

bool SerialLine::open_tcp(int connect_ms) {
  std::string host, port;
  if (!split_host_port(name_.substr(6), host, port)) {
    error_ = name_ + ": not tcp://HOST:PORT";
    return false;
  }
  const auto until = Steady::now() + std::chrono::milliseconds(connect_ms);
  addrinfo* found = nullptr;
  if (const int e = look_up(host, port, connect_ms, &found); e != 0) {
    error_ = name_ + ": " + (e == EAI_AGAIN ? "the host was not found in time" : ::gai_strerror(e));
    return false;
  }
  // Each address in turn until one connects.
  for (addrinfo* a = found; a != nullptr && fd_ < 0; a = a->ai_next) {
    fd_ = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
    if (fd_ < 0) continue;
    if (const int e = connect_by(fd_, a->ai_addr, a->ai_addrlen, until); e != 0) {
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

bool SerialLine::open_tty() {
  // Never the program's controlling terminal, whatever the device is.
  fd_ = ::open(name_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd_ < 0) {
    if (errno == EBUSY) {
      error_ = name_ + ": the device is in use by another program";
      return false;
    }
    fail("cannot open");
    return false;
  }
  termios t{};
  if (::tcgetattr(fd_, &t) != 0) {
    fail("not a serial device");
    close();
    return false;
  }
  if (hold()) return true;
  close();
  return false;
}

bool SerialLine::hold() {
  if (fd_ < 0) return false;
  if (socket_) return true;
  auto refuse = [this](const char* what) {
    fail(what);
    release();
    return false;
  };
  // One program on a line at a time, as serial programs agree among themselves: an advisory
  // lock, and the tty's own exclusive mode for programs that do not look at locks. Taken before
  // the settings change, so that another program's exchange is not disturbed.
  if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    if (errno != EWOULDBLOCK) return refuse("cannot lock");
    error_ = name_ + ": the device is in use by another program";
    return false;
  }
  ::ioctl(fd_, TIOCEXCL);
  // Set up each time: another program may have changed the settings since.
  termios t{};
  if (::tcgetattr(fd_, &t) != 0) return refuse("not a serial device");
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
      ::tcsetattr(fd_, TCSANOW, &t) != 0)
    return refuse("cannot set 9600 baud, 8 data bits, no parity, 1 stop bit");
  // tcsetattr succeeds when any of the settings took; all of them must have.
  termios got{};
  if (::tcgetattr(fd_, &got) != 0 || ::cfgetospeed(&got) != B9600 ||
      (got.c_cflag & (CSIZE | PARENB | CSTOPB | CRTSCTS)) != CS8) {
    errno = EINVAL;
    return refuse("does not take 9600 baud, 8 data bits, no parity, 1 stop bit");
  }
  // A device without modem lines (a pseudo-terminal) has no DTR and RTS to raise.
  const int lines = TIOCM_DTR | TIOCM_RTS;
  if (::ioctl(fd_, TIOCMBIS, &lines) != 0 && errno != ENOTTY && errno != EINVAL)
    return refuse("cannot raise DTR and RTS");
  return true;
}

void SerialLine::release() {
  if (fd_ < 0 || socket_) return;
  ::ioctl(fd_, TIOCNXCL);
  ::flock(fd_, LOCK_UN);
}

void SerialLine::close() {
  if (fd_ < 0) return;
  // A device that outlives this program's use of it (a pseudo-terminal another program keeps)
  // must not stay closed to everyone else.
  release();
  ::close(fd_);
  fd_ = -1;
}

bool SerialLine::alive() {
  if (fd_ < 0) return false;
  pollfd p{fd_, static_cast<short>(socket_ ? POLLRDHUP : 0), 0};
  if (::poll(&p, 1, 0) < 0 || (p.revents & (POLLHUP | POLLERR | POLLNVAL | POLLRDHUP)) != 0)
    return false;
  if (socket_) return true;
  // A device that was unplugged, or a name that now leads to another device.
  struct stat now {
  }, held{};
  return ::stat(name_.c_str(), &now) == 0 && ::fstat(fd_, &held) == 0 &&
         now.st_rdev == held.st_rdev && now.st_ino == held.st_ino;
}

LineResult SerialLine::wait_ready(short events, int timeout_ms) {
  const int ready = sleep_on(fd_, events, timeout_ms);
  if (ready < 0) return fail("cannot wait");
  return ready == 0 ? LineResult::timeout : LineResult::ok;
}

LineResult SerialLine::put(std::uint8_t byte, int timeout_ms) {
  if (fd_ < 0) return LineResult::failed;
  // As with the UART's transmitter, a byte is handed over only when the line is ready for one:
  // the bytes before it have nearly left, and the device takes it.
  pause_until(line_free_ - kLead);
  if (const LineResult r = wait_ready(POLLOUT, timeout_ms); r != LineResult::ok) return r;
  for (;;) {
    // A connection closed by the other side is a failure, not a signal that ends the program.
    const ssize_t n = socket_ ? ::send(fd_, &byte, 1, MSG_NOSIGNAL) : ::write(fd_, &byte, 1);
    if (n == 1) {
      line_free_ = std::max(Steady::now(), line_free_) + kByteTime;
      return LineResult::ok;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return LineResult::timeout;
    return fail("cannot send");
  }
}

LineResult SerialLine::drain(int timeout_ms) {
  if (fd_ < 0) return LineResult::failed;
  const auto until = Steady::now() + std::chrono::milliseconds(timeout_ms);
  if (line_free_ > until) {
    pause_until(until);
    return LineResult::timeout;
  }
  pause_until(line_free_);
  if (socket_) return LineResult::ok;
  // What the driver still holds of it.
  for (;;) {
    int queued = 0;
    if (::ioctl(fd_, TIOCOUTQ, &queued) != 0) return fail("cannot send");
    if (queued == 0) return LineResult::ok;
    if (Steady::now() >= until) return LineResult::timeout;
    sleep_on(-1, 0, kDrainLookMs);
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

bool device_name_valid(const std::string& name) {
  std::string host, port;
  return !name.empty() &&
         (!name.starts_with("tcp://") || split_host_port(name.substr(6), host, port));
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
