// Secrets from the terminal, the standard input or a file, through termios and POSIX reads.
#include "platform/secret_input.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace platform {

namespace {

// A line is a few characters; anything much longer is not what was asked for.
constexpr std::size_t kLongestLine = 4096;

// Reads from `fd` up to the first line end or the end of input.
std::optional<std::string> line_from(int fd) {
  std::string line;
  for (;;) {
    char c = 0;
    const ssize_t n = ::read(fd, &c, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) return line;
    if (c == '\n') return line;
    if (line.size() == kLongestLine) return std::nullopt;
    line += c;
  }
}

std::string without_carriage_return(std::string line) {
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

}  // namespace

bool input_is_terminal() { return ::isatty(STDIN_FILENO) == 1; }

std::optional<std::string> read_hidden_line(const std::string& prompt) {
  termios before{};
  if (::tcgetattr(STDIN_FILENO, &before) != 0) return std::nullopt;
  termios quiet = before;
  quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
  quiet.c_lflag |= ICANON | ECHONL;
  // Quiet before the prompt shows, so that nothing typed after it is echoed.
  if (::tcsetattr(STDIN_FILENO, TCSANOW, &quiet) != 0) return std::nullopt;
  std::fputs(prompt.c_str(), stderr);
  std::fflush(stderr);
  std::optional<std::string> line = line_from(STDIN_FILENO);
  ::tcsetattr(STDIN_FILENO, TCSANOW, &before);
  if (!line) {
    std::fputc('\n', stderr);
    return std::nullopt;
  }
  return without_carriage_return(*line);
}

std::optional<std::string> read_input_line() {
  std::optional<std::string> line = line_from(STDIN_FILENO);
  if (line) return without_carriage_return(*line);
  return std::nullopt;
}

std::optional<std::string> read_first_line(const std::string& path, std::string& why) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    why = std::strerror(errno);
    return std::nullopt;
  }
  std::optional<std::string> line = line_from(fd);
  ::close(fd);
  if (!line) {
    why = "cannot read it";
    return std::nullopt;
  }
  return without_carriage_return(*line);
}

}  // namespace platform
