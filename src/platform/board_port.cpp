// The board's end of a line through a pseudo-terminal or a TCP listener.
#include "platform/board_port.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "platform/serial.h"

namespace platform {

namespace {

constexpr int kSendWaitMs = 3000;

void close_fd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

}  // namespace

BoardPort::~BoardPort() {
  close_fd(master_);
  close_fd(keeper_);
  close_fd(listener_);
  close_fd(waker_);
  if (signals_ >= 0) {
    close_fd(signals_);
    pthread_sigmask(SIG_SETMASK, &old_mask_, nullptr);
  }
}

bool BoardPort::fail(const std::string& what) {
  error_ = what + ": " + std::strerror(errno);
  return false;
}

// Ctrl-C and a termination request reach the waits instead of ending the process at once, so
// that the board ends cleanly. A board in the background that looks at its terminal's input is
// refused it rather than stopped.
bool BoardPort::prepare_stop() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  if (pthread_sigmask(SIG_BLOCK, &set, &old_mask_) != 0) return fail("cannot take Ctrl-C");
  signals_ = ::signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
  if (signals_ < 0) return fail("cannot take Ctrl-C");
  waker_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (waker_ < 0) return fail("cannot make an event");
  std::signal(SIGTTIN, SIG_IGN);
  return true;
}

bool BoardPort::open_pty() {
  master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0)
    return fail("cannot make a pseudo-terminal");
  char device[128];
  if (::ptsname_r(master_, device, sizeof device) != 0)
    return fail("cannot name the pseudo-terminal");
  name_ = device;
  keeper_ = ::open(device, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (keeper_ < 0) return fail("cannot open " + name_);
  // Raw from the start, so that no program sees its bytes echoed or translated.
  termios t{};
  if (::tcgetattr(keeper_, &t) == 0) {
    ::cfmakeraw(&t);
    ::cfsetspeed(&t, B9600);
    ::tcsetattr(keeper_, TCSANOW, &t);
  }
  return prepare_stop();
}

bool BoardPort::listen(const std::string& host_port) {
  std::string host, port;
  if (!split_host_port(host_port, host, port)) {
    errno = EINVAL;
    return fail(host_port + ": not HOST:PORT");
  }
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE;
  addrinfo* found = nullptr;
  if (const int e = ::getaddrinfo(host.c_str(), port.c_str(), &hints, &found); e != 0) {
    error_ = host_port + ": " + ::gai_strerror(e);
    return false;
  }
  for (addrinfo* a = found; a != nullptr && listener_ < 0; a = a->ai_next) {
    listener_ = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (listener_ < 0) continue;
    const int on = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (::bind(listener_, a->ai_addr, a->ai_addrlen) != 0 || ::listen(listener_, 4) != 0) {
      const int e = errno;
      close_fd(listener_);
      errno = e;
    }
  }
  ::freeaddrinfo(found);
  if (listener_ < 0) return fail("cannot listen on " + host_port);

  sockaddr_storage bound{};
  socklen_t size = sizeof bound;
  char number[NI_MAXHOST], service[NI_MAXSERV];
  if (::getsockname(listener_, reinterpret_cast<sockaddr*>(&bound), &size) != 0 ||
      ::getnameinfo(reinterpret_cast<sockaddr*>(&bound), size, number, sizeof number, service,
                    sizeof service, NI_NUMERICHOST | NI_NUMERICSERV) != 0)
    return fail("cannot tell the port of " + host_port);
  const bool v6 = bound.ss_family == AF_INET6;
  name_ = "tcp://" + std::string(v6 ? "[" : "") + number + (v6 ? "]" : "") + ":" + service;
  return prepare_stop();
}

void BoardPort::stop_when_input_closes() {
  struct stat in {};
  watch_input_ = ::isatty(STDIN_FILENO) == 1 || (::fstat(STDIN_FILENO, &in) == 0 &&
                                                 (S_ISFIFO(in.st_mode) || S_ISSOCK(in.st_mode)));
}

void BoardPort::take_connection() {
  const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
  if (fd < 0) return;
  close_fd(master_);
  master_ = fd;
  another_waits_ = false;
  heard_ = std::chrono::steady_clock::now();
  const int on = 1;
  ::setsockopt(master_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

BoardPort::Event BoardPort::receive(std::vector<std::uint8_t>& bytes, int timeout_ms) {
  using Steady = std::chrono::steady_clock;
  enum { kSignals, kWaker, kInput, kListener, kLine, kCount };
  const auto until = Steady::now() + std::chrono::milliseconds(timeout_ms);
  auto ms_until = [](Moment then) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(then - Steady::now());
    return static_cast<int>(std::max<std::int64_t>(0, ms.count() + 1));
  };
  for (;;) {
    const Moment now = Steady::now();
    // A connection silent this long while another waits is given up: the board's own rule.
    if (another_waits_ && master_ >= 0 && now - heard_ >= std::chrono::milliseconds(kSendWaitMs))
      close_fd(master_);
    if (listener_ >= 0 && master_ < 0 && another_waits_) {
      take_connection();
      if (master_ >= 0) return Event::connected;
    }
    int left = timeout_ms >= 0 ? ms_until(until) - 1 : -1;
    if (timeout_ms >= 0 && left <= 0) return Event::timeout;
    auto sooner = [&](int ms) { left = left < 0 ? ms : std::min(left, ms); };
    // The next bytes are read when the ones before have had their time on the line.
    const bool line_ready = now >= line_free_;
    if (!line_ready) sooner(ms_until(line_free_));
    if (another_waits_ && master_ >= 0)
      sooner(ms_until(heard_ + std::chrono::milliseconds(kSendWaitMs)));
    pollfd p[kCount] = {{signals_, POLLIN, 0},
                        {waker_, POLLIN, 0},
                        {watch_input_ ? STDIN_FILENO : -1, POLLIN, 0},
                        {another_waits_ && master_ >= 0 ? -1 : listener_, POLLIN, 0},
                        {line_ready ? master_ : -1, POLLIN, 0}};
    const int ready = ::poll(p, kCount, left);
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) return Event::timeout;
    if (ready == 0) continue;
    // What came on the line is handed over before the board is told to stop.
    if (p[kLine].revents != 0) {
      std::uint8_t chunk[16];
      const ssize_t n = ::read(master_, chunk, sizeof chunk);
      if (n > 0) {
        bytes.insert(bytes.end(), chunk, chunk + n);
        heard_ = Steady::now();
        line_free_ = std::max(heard_, line_free_) + n * kByteTime;
        return Event::bytes;
      }
      // A connection that ended makes room for the next; a pseudo-terminal never ends here.
      if (listener_ >= 0 && (n == 0 || (errno != EAGAIN && errno != EINTR))) close_fd(master_);
    }
    if (p[kSignals].revents != 0) {
      // Taken, so that it does not end the process once the signals are let through again.
      signalfd_siginfo taken{};
      [[maybe_unused]] const ssize_t n = ::read(signals_, &taken, sizeof taken);
      return Event::stop;
    }
    if (p[kWaker].revents != 0) return Event::stop;
    if (p[kInput].revents != 0) {
      // What is typed is of no interest; its end is. A terminal that refuses a background
      // board its input is no longer watched.
      std::uint8_t junk[256];
      const ssize_t n = ::read(STDIN_FILENO, junk, sizeof junk);
      if (n == 0) return Event::stop;
      if (n < 0 && errno != EINTR && errno != EAGAIN) watch_input_ = false;
    }
    if (p[kListener].revents != 0) {
      if (master_ < 0) {
        take_connection();
        if (master_ >= 0) return Event::connected;
      } else {
        another_waits_ = true;
      }
    }
  }
}

bool BoardPort::send(const std::uint8_t* bytes, std::size_t n) {
  while (n > 0) {
    if (master_ < 0) return false;
    const ssize_t k =
        listener_ >= 0 ? ::send(master_, bytes, n, MSG_NOSIGNAL) : ::write(master_, bytes, n);
    if (k > 0) {
      bytes += k;
      n -= static_cast<std::size_t>(k);
      continue;
    }
    if (k < 0 && errno == EINTR) continue;
    if (k < 0 && errno != EAGAIN) return false;
    pollfd p{master_, POLLOUT, 0};
    if (::poll(&p, 1, kSendWaitMs) <= 0) return false;
  }
  return true;
}

void BoardPort::wake() {
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t n = ::write(waker_, &one, sizeof one);
}

}  // namespace platform
